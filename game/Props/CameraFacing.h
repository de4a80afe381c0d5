#pragma once
// Billboard: keeps its object turned the way the main camera looks, so world-space bars,
// labels and marks stay readable from any camera angle. It runs in LateUpdate, after every
// per-frame update has moved the object.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace VantorGame::Props {

class CameraFacing : public engine::Component {
public:
    void Reflect(engine::Reflector&) override {}
    void LateUpdate() override;
};

}  // namespace VantorGame::Props
