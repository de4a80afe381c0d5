#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      primitive(other.primitive),
      mesh(other.mesh ? std::make_shared<Mesh>(*other.mesh) : nullptr),
      material(other.material),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows) {}

void MeshRenderer::Reflect(Reflector& r) {
    r.Field("primitive", primitive);
    r.Field("material", material);
    r.Field("castShadows", castShadows);
    r.Field("receiveShadows", receiveShadows);
}

Mesh& MeshRenderer::EditableMesh() {
    if (!mesh) mesh = std::make_shared<Mesh>();
    return *mesh;
}

MeshBounds MeshRenderer::worldBounds() const {
    return DrawnMesh().bounds().Transformed(transform()->localToWorldMatrix());
}

void Billboard::Reflect(Reflector& r) { r.Field("lockUpright", lockUpright); }

}  // namespace engine
