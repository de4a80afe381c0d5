#pragma once
// A laser beam across the way: the spy dies the moment he touches it (1000 damage from the
// trap); anything else passes through. The beam is the trap's trigger volume.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Traps {

class LaserTrap final : public engine::Component {
public:
    static constexpr float Damage = 1000;

    bool WantsUpdates() const override { return false; }
    void Reflect(engine::Reflector&) override {}
    void OnTriggerEnter(engine::Component* other) override;
};

}  // namespace VantorGame::Traps
