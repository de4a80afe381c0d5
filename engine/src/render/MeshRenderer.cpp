/*
 * Connects an object to the mesh it draws: reflected drawing options, an optional mesh of its own
 * and world-space bounds.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

void MeshRenderer::CopyMadeDataFrom(const Component& original) {
    const auto& o = static_cast<const MeshRenderer&>(original);
    // Copies the mesh itself, not the shared pointer, so editing the duplicate's mesh leaves the
    // original's alone.
    mesh = o.mesh ? std::make_shared<Mesh>(*o.mesh) : nullptr;
}

void MeshRenderer::Reflect(Reflector& r) {
    r.Field("primitive", primitive);
    r.Field("material", material);
    r.Field("castShadows", castShadows);
    r.Field("receiveShadows", receiveShadows);
}

// Creates an empty mesh on first use.
Mesh& MeshRenderer::EditableMesh() {
    if (!mesh) mesh = std::make_shared<Mesh>();
    return *mesh;
}

MeshBounds MeshRenderer::worldBounds() const {
    return DrawnMesh().bounds().Transformed(transform()->localToWorldMatrix());
}

void Billboard::Reflect(Reflector& r) { r.Field("lockUpright", lockUpright); }

}  // namespace engine
