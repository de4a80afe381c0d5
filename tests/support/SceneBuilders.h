#pragma once
// Small builders the game's tests share: a state machine added in code, and scene-text pieces
// (a ground position, a level path with its waypoints) for scenes loaded from strings.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/StateMachine.h"

namespace engine::testing {

/// Adds a state machine with this entry state and these transitions to `go`.
inline StateMachine* Machine(GameObject* go, std::string entry, std::vector<StateTransition> transitions) {
    auto* fsm = go->AddComponent<StateMachine>();
    fsm->entryState = std::move(entry);
    fsm->transitions = std::move(transitions);
    return fsm;
}

/// A ground position [x, 0, z] as scene text.
inline std::string Pos(float x, float z) {
    return std::string(1, '[').append(std::to_string(x)).append(", 0, ").append(std::to_string(z)).append("]");
}

/// A path object with waypoints (x, z) as children, as scene text; `fields` go into its LevelPath.
inline std::string Path(const std::string& id, const std::vector<std::pair<float, float>>& points,
                        const std::string& fields = "") {
    std::string children;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i) children += ", ";
        children += R"({"id": ")" + id + "_" + std::to_string(i) + R"(", "name": "WP)" + std::to_string(i) +
                    R"(", "transform": {"position": )" + Pos(points[i].first, points[i].second) + "}}";
    }
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [{"type": "VantorGame.Levels.LevelPath")" +
           (fields.empty() ? "" : ", " + fields) + "}], \"children\": [" + children + "]}";
}

}  // namespace engine::testing
