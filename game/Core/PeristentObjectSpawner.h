#pragma once
// Creates, once per run, the template of the objects that live across scenes (level
// progression, scene flow, save system, fader). Later spawners do nothing.
#include <memory>

#include "engine/core/Component.h"
#include "game/Shared/PerRun.h"

namespace engine {
class Prefab;
}

namespace VantorGame::Core {

class PeristentObjectSpawner : public engine::Component {
public:
    std::shared_ptr<engine::Prefab> persistentObjectPrefab;
    /// Set once the template was created in this run.
    static Shared::PerRun<bool> hasSpawned;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }
};

}  // namespace VantorGame::Core
