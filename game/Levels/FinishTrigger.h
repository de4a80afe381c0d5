#pragma once
// A trigger volume that wins the level the first time the player enters it.
#include "engine/core/Component.h"

namespace VantorGame::Levels {

class FinishTrigger : public engine::Component {
public:
    bool alreadyTriggered = false;

    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }
    void OnTriggerEnter(engine::Component* other) override;
};

}  // namespace VantorGame::Levels
