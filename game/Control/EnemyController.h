#pragma once
// An enemy soldier. This holds what the game flow needs of a soldier (its hit points);
// patrol, vision and attack build on it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VantorGame::Attributes {
class Health;
}

namespace VantorGame::Control {

class EnemyController : public engine::Component {
public:
    void Awake() override;
    bool WantsUpdates() const override { return false; }

    engine::Ref<Attributes::Health> health;
};

}  // namespace VantorGame::Control
