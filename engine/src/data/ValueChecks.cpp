/*
 * Checks that the numbers on a built object tree lie in ranges the engine can work with.
 * CheckEngineValues visits the root and its descendants through Walk, tests position and scale on
 * each object and the navmesh and impulse values where those components exist, and adds one error
 * per bad field. The range tests are written as a negated "inside" condition, so NaN, which fails
 * every ordering comparison, is reported too.
 */
#include "ValueChecks.h"

#include <cmath>
#include <functional>

#include "engine/anim/ImpulseSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine::data {
namespace {

constexpr float kMaxDistance = 100000;
constexpr float kMinScale = 1e-4f, kMaxScale = 1e4f;

// %g keeps limits readable in messages: 100000 prints as "100000" and 0.05f as "0.05".
std::string Text(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(v));
    return buffer;
}

std::string Text(const Vector3& v) {
    std::string out(1, '[');
    out.append(Text(v.x)).append(", ").append(Text(v.y)).append(", ").append(Text(v.z)).push_back(']');
    return out;
}

// Visits a parent before its children; the recursion goes as deep as the hierarchy.
void Walk(GameObject& object, const std::function<void(GameObject&)>& visit) {
    visit(object);
    for (Transform* child : object.transform()->Children()) Walk(*child->gameObject(), visit);
}

}  // namespace

void CheckEngineValues(GameObject& root, const std::string& file, std::vector<LoadError>& errors) {
    Walk(root, [&](GameObject& go) {
        auto fail = [&](const std::string& field, const std::string& message) {
            errors.push_back({file, 0, 0, "object '" + ObjectPath(go) + "'", field, message});
        };
        const Vector3 p = go.transform()->localPosition();
        const Vector3 s = go.transform()->localScale();
        // One error covers the vector, since the message prints all three axes.
        for (int i = 0; i < 3; ++i)
            if (!(std::fabs(p[i]) <= kMaxDistance)) {
                fail("transform.position", Text(p) + " is more than " + Text(kMaxDistance) + " m from its parent");
                break;
            }
        // The size is tested without its sign, so a mirrored axis of -2 passes while 0 fails the
        // lower limit.
        for (int i = 0; i < 3; ++i)
            if (!(std::fabs(s[i]) >= kMinScale && std::fabs(s[i]) <= kMaxScale)) {
                fail("transform.scale",
                     Text(s) + ": each axis must be between " + Text(kMinScale) + " and " + Text(kMaxScale) + " (or as negative)");
                break;
            }
        if (auto* nav = go.GetComponent<NavMeshSettings>()) {
            // Both ends are allowed. The limits match those BaseConfig in NavMeshBuilder.cpp
            // clamps to, so change them together.
            auto range = [&](const char* field, float v, float lo, float hi) {
                if (!(v >= lo && v <= hi))
                    fail(std::string("NavMeshSettings.") + field,
                         "must be " + Text(lo) + " to " + Text(hi) + " m, not " + Text(v));
            };
            range("cellSize", nav->cellSize, 0.05f, 2);
            range("cellHeight", nav->cellHeight, 0.02f, 2);
            range("agentRadius", nav->agentRadius, 0, 20);
            range("agentHeight", nav->agentHeight, 0, 20);
            range("agentMaxClimb", nav->agentMaxClimb, 0, 20);
        }
        if (auto* shake = go.GetComponent<ImpulseSource>()) {
            auto reach = [&](const char* field, float v) {
                if (!(v >= 0 && v <= kMaxDistance))
                    fail(std::string("ImpulseSource.") + field,
                         "must be 0 to " + Text(kMaxDistance) + " m, not " + Text(v));
            };
            reach("impactRadius", shake->impactRadius);
            reach("dissipationDistance", shake->dissipationDistance);
        }
    });
}

}  // namespace engine::data
