#pragma once
// A barrel that blows up when its hit points run out (its Health's onDie is bound to
// Explode in data): it damages every living thing in reach that it can see, pushes their
// bodies, shows its effect and removes itself.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {
class Prefab;
}

namespace VantorGame::Control {
class PlayerController;
}

namespace VantorGame::Traps {

class ExplosiveBarrel : public engine::Component {
public:
    float explosionRadius = 10;
    engine::LayerMask effectLayer;
    float damage = 1;
    float power = 1000;
    std::shared_ptr<engine::Prefab> effectPrefab;
    engine::Ref<Control::PlayerController> player;

    void Reflect(engine::Reflector& r) override;
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    void Explode();
    /// Whether the blast reaches `other`: the first thing a ray from one unit above the
    /// barrel towards it hits belongs to it (cover in between shields it).
    bool CanTargeted(engine::GameObject* other) const;

private:
    bool exploded = false;
};

}  // namespace VantorGame::Traps
