#pragma once
// Builds a flat fan (a vision cone on the floor) into its object's MeshRenderer from
// designer fields, so scenes can place one without code. Game code that reshapes the
// fan every frame writes the MeshRenderer's mesh itself.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class FanMesh : public Component {
public:
    /// Full opening angle in degrees, centred on the object's forward.
    float angle = 60;
    float radius = 5;
    int32_t segments = 24;
    Color centerColor{1, 0.85f, 0.2f, 0.5f};
    Color edgeColor{1, 0.55f, 0.1f, 0.1f};

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;
    void Awake() override { Rebuild(); }
    /// Rewrites the MeshRenderer's mesh from the fields (adds a MeshRenderer if missing).
    void Rebuild();
};

}  // namespace engine
