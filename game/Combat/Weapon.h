#pragma once
// The root of a spawned weapon model: where the other hand grips it, and the hit
// notification designers hang muzzle flashes and sounds on.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace VantorGame::Combat {

class Weapon : public engine::Component {
public:
    /// Grip point for the other hand; may be none (a one-handed weapon).
    engine::Ref<engine::Transform> handObj;
    /// Raised on every hit the weapon delivers.
    engine::Event<> onHit;

    bool WantsUpdates() const override { return false; }
    void Reflect(engine::Reflector& r) override;

    engine::Transform* GetHandObj() const { return handObj.Get(); }
    /// Raises onHit.
    void OnHit() { onHit.Invoke(); }
};

}  // namespace VantorGame::Combat
