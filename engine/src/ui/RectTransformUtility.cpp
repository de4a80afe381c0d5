/*
 * Converts points between world, screen, canvas and a rectangle's local space. The hit test builds
 * on the screen-to-local conversion, which syncs the layout first and then either casts a camera
 * ray or maps screen pixels directly, depending on the canvas.
 */
#include "engine/ui/RectTransformUtility.h"

#include "UiMath.h"
#include "engine/core/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& world) {
    if (!cam) cam = Camera::main();
    if (!cam) return {world.x, world.y};  // overlay space: world units are screen pixels
    Vector3 p = cam->WorldToScreenPoint(world);
    return {p.x, p.y};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, const Vector2& screen,
                                                              const Camera* cam, Vector2& localPoint) {
    if (!rect) return false;
    ui_detail::SyncObject(rect->gameObject());
    Matrix4 m = rect->transform()->localToWorldMatrix();
    Canvas* c = rect->canvas();
    // Only a world-space canvas needs a camera; without one the conversion fails. For other
    // canvases cam is ignored and the screen point goes straight through the matrix.
    if (c && c->isWorldSpace()) {
        if (!cam) cam = Camera::main();
        if (!cam) return false;
        Ray ray = cam->ScreenPointToRay(screen);
        return ui_detail::RayToLocal(m, ray.origin, ray.direction, true, localPoint);
    }
    return ui_detail::ScreenToLocal(m, screen, localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, const Vector2& screen, const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
    return rect->rect().Contains(local);
}

// The root canvas does the conversion even when a nested one is passed; a null canvas returns
// plain screen pixels.
Vector2 RectTransformUtility::WorldToCanvasPoint(const Camera* cam, const Canvas* canvas, const Vector3& world) {
    Vector2 screen = WorldToScreenPoint(cam, world);
    return canvas ? canvas->rootCanvas()->ScreenToCanvas(screen) : screen;
}

}  // namespace engine
