#pragma once
// A pickup's collect burst: when enabled (the spy touched the pickup) its coins hop out
// and fly into the spy, and only when the last has arrived is the pickup collected. The
// pickup's own look is hidden meanwhile and comes back if the inventory had no room. A
// level that ends while its coins fly collects it at once.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/Effects/CoinBurst.h"

namespace VantorGame::Pickups {
class Pickup;
}

namespace VantorGame::Effects {

class FlyToPlayerPickup2 : public CoinBurst {
public:
    /// What is collected at the end: the Pickup on the same object.
    engine::Ref<Pickups::Pickup> pickup;

    void Awake() override;
    void OnEnable() override;
    bool WantsUpdates() const override { return true; }
    void Update() override;
    /// The money bubble for money, then the pickup goes into the inventory.
    void runComplete();

protected:
    void BurstEnded() override { runComplete(); }

private:
    void ShowLook(bool visible);
};

/// The same burst, ending in an event designers bind.
class MoneyFlyToPlayer : public CoinBurst {
public:
    engine::Event<> OnComplete;
    void Reflect(engine::Reflector& r) override;

protected:
    void BurstEnded() override { OnComplete.Invoke(); }
};

}  // namespace VantorGame::Effects
