#pragma once
// Turns the shop preview about the world up axis while a turn button is held: a fixed
// step per frame, as the buttons feel the same at any frame time.
#include "engine/core/Component.h"

namespace VantorGame::UI {

class RotatePlayerUI : public engine::Component {
public:
    /// Degrees per frame.
    float speed = 2.0f;
    /// 0 still, 1 left, -1 right.
    int32_t turnDir = 0;

    void Reflect(engine::Reflector& r) override;
    void Update() override;

    void TurnLeft() { turnDir = 1; }
    void TurnRight() { turnDir = -1; }
    void Stop() { turnDir = 0; }
    void Reset();
};

}  // namespace VantorGame::UI
