/*
 * Turns its object a little at each update while turnDir is not 0; the turn methods only set that
 * direction.
 */
#include "game/UI/RotatePlayerUI.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace VantorGame::UI {

void RotatePlayerUI::Reflect(engine::Reflector& r) {
    r.Field("speed", speed);
    r.Method("TurnLeft", &RotatePlayerUI::TurnLeft);
    r.Method("TurnRight", &RotatePlayerUI::TurnRight);
    r.Method("Stop", &RotatePlayerUI::Stop);
    r.Method("Reset", &RotatePlayerUI::Reset);
}

void RotatePlayerUI::Update() {
    if (turnDir == 0) return;
    engine::Transform* t = transform();
    // The step multiplies from the left, which turns about the world axis even when the object is
    // tilted.
    t->SetRotation(engine::math::AngleAxis(speed * float(turnDir), engine::Vector3(0, 1, 0)) * t->rotation());
}

// Leaves turnDir alone, so a turn in progress goes on.
void RotatePlayerUI::Reset() { transform()->SetLocalRotation(engine::math::Euler(0, 0, 0)); }

}  // namespace VantorGame::UI
