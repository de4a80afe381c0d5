#pragma once
// Conversions between world points, screen pixels and widget rects, so game code can
// place bubbles and markers over 3D objects. Screen pixels: origin bottom-left, y up.
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class RectTransformUtility {
public:
    /// Screen pixel of a world point seen by `cam` (the main camera when null); a point
    /// behind the camera gives a point mirrored through the centre, as the projection does.
    static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& world);
    /// Screen point to a point in the rect's local space (pivot at the origin). False
    /// when the point cannot be mapped. Overlay canvases need no camera; world-space
    /// ones use `cam` (the main camera when null).
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, const Vector2& screen, const Camera* cam,
                                                   Vector2& localPoint);
    /// Whether a screen point falls inside the rect.
    static bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2& screen, const Camera* cam = nullptr);
    /// A world point to root-canvas units (origin lower-left of the canvas).
    static Vector2 WorldToCanvasPoint(const Camera* cam, const Canvas* canvas, const Vector3& world);
};

}  // namespace engine
