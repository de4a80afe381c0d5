/*
 * Checks the vision values of an object tree and appends one error for each bad value, without
 * changing or stopping anything. The small lambdas hold the limits and build the message, so
 * visions and cones are judged by the same rules. Errors already in the list are kept.
 */
#include "game/Combat/VisionChecks.h"

#include <cmath>

#include "engine/data/DataFiles.h"
#include "engine/data/Prefab.h"
#include "game/Combat/EnemyVision.h"
#include "game/Combat/VisionCone.h"

namespace VantorGame::Combat {
namespace {

constexpr float kMaxRange = 1000;
// At 360 degrees, 720 steps are half a degree each and give 721 rays, exactly
// VisionCone::kMaxRays.
constexpr int32_t kMaxPrecision = 720;

// Shortens the six decimals of to_string: "0.500000" becomes "0.5" and "1000.000000" becomes
// "1000". The loop ends once the dot is removed, so the zeros of a whole number survive.
std::string Number(float v) {
    std::string s = std::to_string(v);
    while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
        bool dot = s.back() == '.';
        s.pop_back();
        if (dot) break;
    }
    return s;
}

}  // namespace

void CheckVisionValues(engine::GameObject& root, const std::string& file, std::vector<engine::LoadError>& errors) {
    auto place = [&](engine::Component& c, const std::string& type, const std::string& field, std::string message) {
        errors.push_back({file, 0, 0, "object '" + engine::ObjectPath(*c.gameObject()) + "'", type + "." + field,
                          std::move(message)});
    };
    auto angle = [&](engine::Component& c, const std::string& type, float v) {
        // Written as a negated range test so that NaN, which fails both comparisons, is reported
        // too; range below does the same.
        if (!(v >= 0 && v <= 360)) place(c, type, "vision_angle", "must be 0 to 360 degrees, not " + Number(v));
    };
    auto range = [&](engine::Component& c, const std::string& type, const char* field, float v) {
        if (!(v >= 0 && v <= kMaxRange))
            place(c, type, field, "must be 0 to " + Number(kMaxRange) + " m, not " + Number(v));
    };
    for (EnemyVision* v : root.GetComponentsInChildren<EnemyVision>(true)) {
        const std::string type = "VantorGame.Combat.EnemyVision";
        angle(*v, type, v->vision_angle);
        range(*v, type, "vision_range", v->vision_range);
        range(*v, type, "vision_near_range", v->vision_near_range);
        range(*v, type, "touch_range", v->touch_range);
        // The type string serves both as the label in the message and as the name looked up in the
        // prefab, so it must stay the component's exact type name.
        if (v->vision_prefab && v->vision_prefab->Holds(type))
            place(*v, type, "vision_prefab",
                  "prefab '" + v->vision_prefab->RootName() +
                      "' holds an EnemyVision itself: it would spawn a copy of itself every frame");
    }
    for (VisionCone* c : root.GetComponentsInChildren<VisionCone>(true)) {
        const std::string type = "VantorGame.Combat.VisionCone";
        angle(*c, type, c->vision_angle);
        range(*c, type, "vision_range", c->vision_range);
        range(*c, type, "vision_near_range", c->vision_near_range);
        if (c->precision < 1 || c->precision > kMaxPrecision)
            place(*c, type, "precision",
                  "must be 1 to " + std::to_string(kMaxPrecision) + " steps, not " + std::to_string(c->precision));
    }
}

}  // namespace VantorGame::Combat
