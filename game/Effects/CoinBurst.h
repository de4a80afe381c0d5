#pragma once
// A burst of small effect objects that hop out around their owner and then fly into the
// player: the shared part of the pickup's burst and of the money burst. Each object is
// thrown onto a landing point near the owner, then flown to the object tagged "Player"
// (following it); the burst has ended once every object spawned has arrived.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Prefab;
class Random;
}  // namespace engine

namespace VantorGame::Effects {

/// Where a thrown effect object lands: one of three offsets around `origin`, jittered.
engine::Vector3 LandingPoint(engine::Random& random, const engine::Vector3& origin);
/// A copy of `prefab` at `position`, turned every which way.
engine::GameObject* SpawnTumbling(const std::shared_ptr<engine::Prefab>& prefab, const engine::Vector3& position);
/// Throws `obj` from above `origin` onto a landing point (random duration and height),
/// then flies it to the player; `arrived` runs when it gets there.
void HopThenFlyToPlayer(engine::GameObject* obj, const engine::Vector3& origin, std::function<void()> arrived);

class CoinBurst : public engine::Component {
public:
    /// Effect objects in the burst (a whole number in practice).
    float effectCount = 15;
    std::shared_ptr<engine::Prefab> effectPrefab;
    /// Effect objects still in flight.
    std::vector<engine::Ref<engine::GameObject>> objs;

    void Reflect(engine::Reflector& r) override;
    void OnEnable() override;
    bool WantsUpdates() const override { return false; }

    /// The burst ran to its end (every object arrived).
    bool Finished() const { return finished; }
    bool Running() const { return started && !finished; }

protected:
    /// Runs once, when the last object has arrived.
    virtual void BurstEnded() = 0;
    /// Ends the burst now: the objects in flight go, spawning stops, BurstEnded runs.
    void FinishNow();

private:
    engine::Routine Spray();
    void Arrived(engine::GameObject* obj);
    bool started = false;
    bool spawning = false;
    bool finished = false;
};

}  // namespace VantorGame::Effects
