#pragma once
// Draws what a vision covers as a flat, translucent fan at the eye, one ray per angle
// step, each cut short by the first obstacle it meets. With two bands it draws an
// inner cone up to the near range and an outer band beyond it in a second material.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace VantorGame::Combat {

class EnemyVision;

class VisionCone : public engine::Component {
public:
    /// Name of the child object that draws the outer band.
    static constexpr const char* farConeName = "FarCone";

    /// The vision this cone shows.
    engine::Ref<EnemyVision> target;
    float vision_angle = 30;
    float vision_range = 5;
    /// Length of the inner band when two bands are shown.
    float vision_near_range = 3;
    /// Layers that cut the cone.
    engine::LayerMask obstacle_mask = engine::LayerMask(-1);
    bool show_two_levels = false;
    engine::Material cone_material;
    engine::Material cone_far_material;
    /// Draw order among the translucent objects.
    int32_t sort_order = 1;
    /// Angle steps across the cone.
    int32_t precision = 60;
    /// Seconds between mesh refreshes (0: every frame).
    float refresh_rate = 0;

    engine::Ref<engine::MeshRenderer> render;
    std::shared_ptr<engine::Mesh> mesh;
    engine::Ref<engine::MeshRenderer> render_far;
    std::shared_ptr<engine::Mesh> mesh_far;
    /// Seconds since the last refresh.
    float timer = 0;

    VisionCone() = default;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    /// Builds the fan's vertices (all rays at full range) and triangles; `far` builds
    /// the outer band, two vertices per ray.
    void InitMesh(engine::Mesh& target_mesh, bool far);
    /// Casts every ray of the fan once from the cone's pose, up to `reach`; both bands
    /// are cut from these distances (a ray's first obstacle within a shorter range is
    /// the same obstacle).
    void CastFan(float reach);
    /// Inner cone: the origin, then each ray cut at its first obstacle within `range`
    /// (from the last CastFan, which reached at least as far).
    void UpdateMainLevel(engine::Mesh& target_mesh, float range);
    /// Outer band: for each ray an inner vertex at `offset` and an outer one at the first
    /// obstacle within offset + range (never inside the inner cone), from the last CastFan.
    void UpdateFarLevel(engine::Mesh& target_mesh, float offset, float range);

    /// Most rays a cone casts: 360 degrees at half a degree apart.
    static constexpr int32_t kMaxRays = 721;
    /// The ray angles across a cone, degrees from its forward axis, negative first; at
    /// most kMaxRays (the step widens), none for an angle that is not finite.
    static std::vector<float> RayAngles(float angle, int32_t precision);
    /// Local direction of the ray at `angleDeg` from the forward axis, in the floor plane.
    static engine::Vector3 RayDirection(float angleDeg);
    /// The local ray directions of the current mesh (set by InitMesh).
    const std::vector<engine::Vector3>& Rays() const { return rays; }

private:
    engine::MeshRenderer* SetUpRenderer(engine::GameObject* go, const engine::Material& material);

    std::vector<engine::Vector3> rays;
    // The last fan: world directions, and each ray's distance to its first obstacle
    // (or the reach).
    std::vector<engine::Vector3> worldRays;
    std::vector<float> distances;
};

}  // namespace VantorGame::Combat
