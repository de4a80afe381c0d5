#pragma once
// The root of a spawned skin model: its hands (weapon mounts) and the two shot events its
// attack animation raises.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace VantorGame::Inventories {

class SkinSuite : public engine::Component {
public:
    engine::Ref<engine::Transform> rightHandTransform;
    engine::Ref<engine::Transform> leftHandTransform;
    engine::Event<> onStartShoot;
    engine::Event<> onShoot;

    bool WantsUpdates() const override { return false; }
    void Reflect(engine::Reflector& r) override;

    /// Animation event at the start of a shot.
    void StartShoot() { onStartShoot.Invoke(); }
    /// Animation event at the moment the shot leaves the gun.
    void Shoot() { onShoot.Invoke(); }
};

}  // namespace VantorGame::Inventories
