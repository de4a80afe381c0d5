#pragma once
// Draws a mesh (a built-in shape or a procedural mesh) with a material at its
// object's transform.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;

    PrimitiveType primitive = PrimitiveType::Box;
    /// When set, drawn instead of the primitive.
    std::shared_ptr<Mesh> mesh;
    Material material;
    /// Drops a soft blob shadow on the receiver below it.
    bool castShadows = true;
    /// Shows the blob shadows of casters above it.
    bool receiveShadows = true;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;

    /// The mesh that is drawn: the procedural one, else the primitive.
    const Mesh& DrawnMesh() const { return mesh ? *mesh : PrimitiveMesh(primitive); }
    /// The procedural mesh, created empty on first use.
    Mesh& EditableMesh();
    /// World-space bounds of the drawn mesh.
    MeshBounds worldBounds() const;

protected:
    /// A copy owns a copy of the procedural mesh.
    void CopyMadeDataFrom(const Component& original) override;
};

/// Marks an object whose mesh turns to face the camera when drawn (sprites, icons).
class Billboard : public Component {
public:
    /// Only turn about the world up axis (trees, standing sprites).
    bool lockUpright = false;
    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;
};

}  // namespace engine
