/*
 * Keeps a fan-shaped mesh in step with a vision. Awake prepares the renderers and meshes, and
 * Start builds the ray directions and triangles. After that LateUpdate follows the eye and, at
 * each refresh, casts the fan once and moves the vertices to the distances found. Both bands share
 * the same rays and distances, so a cast must come before the mesh updates that read it. The
 * triangles are not rebuilt on refresh, because the number of rays stays the same.
 */
#include "game/Combat/VisionCone.h"

#include <algorithm>
#include <cmath>

#include "game/Combat/EnemyVision.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace VantorGame::Combat {

void VisionCone::Reflect(engine::Reflector& r) {
    r.Field("target", target);
    r.Field("vision_angle", vision_angle);
    r.Field("vision_range", vision_range);
    r.Field("vision_near_range", vision_near_range);
    r.Field("obstacle_mask", obstacle_mask);
    r.Field("show_two_levels", show_two_levels);
    r.Field("cone_material", cone_material);
    r.Field("cone_far_material", cone_far_material);
    r.Field("sort_order", sort_order);
    r.Field("precision", precision);
    r.Field("refresh_rate", refresh_rate);
}

engine::MeshRenderer* VisionCone::SetUpRenderer(engine::GameObject* go, const engine::Material& material) {
    // A copied cone already carries its renderer: set that one up again.
    auto* mr = go->GetComponent<engine::MeshRenderer>();
    if (!mr) mr = go->AddComponent<engine::MeshRenderer>();
    mr->material = material;
    // The sort order ranks the cone among the objects of its material's queue.
    if (mr->material.renderQueue == 0) mr->material.renderQueue = material.Queue() + sort_order;
    mr->castShadows = false;
    mr->receiveShadows = false;
    if (!mr->mesh) mr->mesh = std::make_shared<engine::Mesh>();
    return mr;
}

void VisionCone::Awake() {
    engine::MeshRenderer* mr = SetUpRenderer(gameObject(), cone_material);
    render = engine::Ref<engine::MeshRenderer>(mr);
    mesh = mr->mesh;
    // With one band render_far and mesh_far stay empty, so code that uses them has to test for
    // that.
    if (!show_two_levels) return;
    // Looks for an existing child first, so a copied cone does not end up with two outer bands.
    engine::Transform* farTf = transform()->Find(farConeName);
    engine::GameObject* farGo = farTf ? farTf->gameObject()
                                      : gameObject()->GetEngine()->CreateGameObject(farConeName, transform());
    farGo->SetLayer(gameObject()->layer());
    engine::MeshRenderer* farMr = SetUpRenderer(farGo, cone_far_material);
    render_far = engine::Ref<engine::MeshRenderer>(farMr);
    mesh_far = farMr->mesh;
}

// The angle and precision are read here, so they must be set by now; changing them later has no
// effect until InitMesh runs again. The ranges are read anew at each refresh.
void VisionCone::Start() {
    if (mesh) InitMesh(*mesh, false);
    if (show_two_levels && mesh_far) InitMesh(*mesh_far, true);
}

void VisionCone::LateUpdate() {
    timer += engine::Time::deltaTime();
    EnemyVision* vision = target.Get();
    if (!vision) {
        // The cone does not outlive its vision.
        gameObject()->GetEngine()->Destroy(gameObject());
        return;
    }
    // A cone parented at the eye is already in place: moving it anyway would make the
    // physics world re-check every collider before this cone's first ray.
    const engine::Vector3 eyeAt = vision->GetEye();
    const engine::Quaternion facing = vision->transform()->rotation();
    engine::Transform* tf = transform();
    if (glm::distance(tf->position(), eyeAt) > 1e-5f) tf->SetPosition(eyeAt);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    if (1 - std::fabs(glm::dot(tf->rotation(), facing)) > 1e-9f) tf->SetRotation(facing);
    // The test is strict, so a rate of 0 refreshes on each frame in which time advances, and not
    // while deltaTime is 0.
    if (timer > refresh_rate) {
        timer = 0;
        const float nearReach = show_two_levels ? vision_near_range : vision_range;
        const bool far = show_two_levels && mesh_far;
        // With a range of 5 and a near range of 3 this is 2, and the cast below reaches 5. If the
        // near range is the larger one, it sets the reach instead, as the inner cone still needs
        // it.
        const float farRange = vision_range - vision_near_range;
        // One cast per ray serves both bands.
        CastFan(far ? std::max(nearReach, vision_near_range + farRange) : nearReach);
        if (mesh) UpdateMainLevel(*mesh, nearReach);
        if (far) UpdateFarLevel(*mesh_far, vision_near_range, farRange);
    }
}

std::vector<float> VisionCone::RayAngles(float angle, int32_t precision) {
    if (!std::isfinite(angle)) return {};
    const float half = std::nearbyint(angle / 2);  // halves go to the even neighbour
    float step = angle / float(std::max(precision, 1));
    // An angle of 30 with precision 60 gives a step of 0.5 and 61 rays from -15 to 15. Precision 1
    // is held to half the angle, giving rays at -15, 0 and 15. The floor of 0.01 keeps the step
    // positive, so the loop below ends even for an angle of 0, which yields a single ray.
    step = std::max(std::min(step, half), 0.01f);
    // Every ray is cast each frame: a huge angle or precision spreads kMaxRays rays
    // across the cone instead of casting millions.
    if (half > 0 && double(2 * half) / double(step) + 1 > double(kMaxRays)) step = 2 * half / float(kMaxRays - 1);
    std::vector<float> out;
    // Counted, not summed, so rounding never drops the last ray at +half.
    const double tolerance = 1e-4 * step;
    for (int k = 0;; ++k) {
        const double a = double(-half) + double(k) * double(step);
        if (a > double(half) + tolerance) break;
        out.push_back(float(a));
    }
    return out;
}

// Angle 0 gives (0, 0, 1), the local forward axis, and 90 gives (-1, 0, 0), so positive angles
// turn towards negative x.
engine::Vector3 VisionCone::RayDirection(float angleDeg) {
    const float r = (angleDeg + 90) * engine::math::Deg2Rad;
    return {std::cos(r), 0, std::sin(r)};
}

void VisionCone::InitMesh(engine::Mesh& m, bool far) {
    // Refilled on each call; a call for the second band gets the same rays, since the angle and
    // precision are the same.
    rays.clear();
    for (float a : RayAngles(vision_angle, precision)) rays.push_back(RayDirection(a));
    m.vertices.clear();
    m.indices.clear();
    // The inner cone's tip is vertex 0, which puts ray i at vertex i + 1. The outer band has no
    // tip: ray i owns vertices 2i and 2i + 1.
    if (!far) m.vertices.push_back(engine::Vector3(0));
    for (const engine::Vector3& dir : rays) {
        m.vertices.push_back(dir * vision_range);
        if (far) m.vertices.push_back(dir * vision_range);  // inner, then outer
    }
    // Joins each ray to the one before it, so fewer than two rays give no triangles.
    for (uint32_t j = 1; j < rays.size(); ++j) {
        if (far) {
            // Two triangles fill the gap between neighbouring rays: for j = 1 they are 2, 3, 0 and
            // 0, 3, 1.
            m.indices.insert(m.indices.end(), {2 * j, 2 * j + 1, 2 * j - 2, 2 * j - 2, 2 * j + 1, 2 * j - 1});
        } else {
            m.indices.insert(m.indices.end(), {0, j + 1, j});
        }
    }
    m.normals.assign(m.vertices.size(), engine::math::Up);
    m.colors.clear();
    m.MarkChanged();
}

void VisionCone::CastFan(float reach) {
    // The physics cast needs world directions, while the vertices use the local rays because the
    // object's transform already turns the mesh. The cone must therefore be in its final pose
    // before this runs.
    const engine::Quaternion rotation = transform()->rotation();
    worldRays.resize(rays.size());
    for (size_t i = 0; i < rays.size(); ++i) worldRays[i] = rotation * rays[i];
    // Trigger volumes (pickups, finish areas) do not cut the cone.
    engine::Physics::RaycastDistances(transform()->position(), worldRays, reach, obstacle_mask,
                                      engine::QueryTriggerInteraction::Ignore, distances);
}

void VisionCone::UpdateMainLevel(engine::Mesh& m, float range) {
    // Any ray without a measured distance is drawn at full length.
    distances.resize(rays.size(), range);
    m.vertices.resize(rays.size() + 1);
    m.vertices[0] = engine::Vector3(0);
    // The cast may have reached further than this band: an obstacle at 4 still leaves a near range
    // of 3 uncut.
    for (size_t i = 0; i < rays.size(); ++i) m.vertices[i + 1] = rays[i] * std::min(distances[i], range);
    if (m.normals.size() != m.vertices.size()) m.normals.assign(m.vertices.size(), engine::math::Up);
    m.MarkChanged();
}

void VisionCone::UpdateFarLevel(engine::Mesh& m, float offset, float range) {
    distances.resize(rays.size(), offset + range);
    m.vertices.resize(rays.size() * 2);
    for (size_t i = 0; i < rays.size(); ++i) {
        const float dist = std::min(distances[i], offset + range);
        m.vertices[2 * i] = rays[i] * offset;
        // With an offset of 3, an obstacle at 4 gives a band from 3 to 4. One at 2 puts both
        // vertices at 3, so the band has no width behind an obstacle that already cuts the inner
        // cone.
        m.vertices[2 * i + 1] = rays[i] * std::max(dist, offset);
    }
    if (m.normals.size() != m.vertices.size()) m.normals.assign(m.vertices.size(), engine::math::Up);
    m.MarkChanged();
}

}  // namespace VantorGame::Combat
