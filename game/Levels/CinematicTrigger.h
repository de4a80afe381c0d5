#pragma once
// A trigger volume that plays the timeline on its own object the first time the
// player enters it.
#include "engine/core/Component.h"

namespace VantorGame::Levels {

class CinematicTrigger : public engine::Component {
public:
    bool alreadyTriggered = false;

    void Reflect(engine::Reflector& r) override;
    bool WantsUpdates() const override { return false; }
    void OnTriggerEnter(engine::Component* other) override;
};

}  // namespace VantorGame::Levels
