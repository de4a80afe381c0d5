#pragma once
// A saved counter beside the inventory (money, keys). The count starts at `startCount`
// unless a restore got there first, and every change raises OnChange once the new value
// is in place, so displays can follow it.
#include "game/Saving/ISaveable.h"
#include "game/Shared/LazyValue.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace VantorGame::Inventories {

class PackBase : public engine::Component, public Saving::ISaveable {
public:
    float startCount = 0;
    engine::Event<> OnChange;

    PackBase();

    void Reflect(engine::Reflector& r) override;
    /// Fills a count that no restore has set.
    void Start() override;
    bool WantsUpdates() const override { return false; }

    virtual float GetInitialNumPoints() { return startCount; }
    /// The count, taken from startCount on first read when nothing set it.
    float GetCount();
    /// Adds `amount` (negative spends) with no bound at either end, then raises OnChange.
    void UpdateCount(float amount);
    /// The count as it stands, without filling it from startCount.
    float PeekCount() const { return numPoints.Peek(); }

    /// The count as a float.
    Saving::SaveValue CaptureState() override;
    /// Overwrites the count with the saved float and raises OnChange. Anything but a
    /// float is logged as an error and leaves the count alone.
    void RestoreState(const Saving::SaveValue& state) override;

protected:
    Tarnix::Shared::LazyValue<float> numPoints;
};

}  // namespace VantorGame::Inventories
