#include "game/Props/CameraFacing.h"

#include "engine/core/Camera.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace VantorGame::Props {

void CameraFacing::LateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Transform* view = cam->transform();
    // The camera's own up keeps the roll of the view and stays defined when the camera
    // looks straight down, where the world up would be parallel to the forward axis.
    transform()->SetRotation(engine::math::LookRotation(view->forward(), view->up()));
}

}  // namespace VantorGame::Props
