#pragma once
// Shared geometry of the UI area (not part of the public API).
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;
class Transform;

namespace ui_detail {

/// Local TRS matrix of a Transform, the same product Transform uses.
Matrix4 LocalMatrix(const Transform& t);
/// Where a ray meets the plane of a widget (z of its local space = 0), as a local
/// point; false when the widget is seen edge-on or, with `forwardOnly`, lies behind.
bool RayToLocal(const Matrix4& localToWorld, const Vector3& origin, const Vector3& direction, bool forwardOnly,
                Vector2& local);
/// Maps a screen pixel onto an overlay widget (world space = screen pixels).
bool ScreenToLocal(const Matrix4& localToScreen, const Vector2& screen, Vector2& local);
/// Brings the canvas and rect transforms from the root canvas down to `go` up to date;
/// returns the local rect of `go`.
Rect SyncObject(GameObject* go);

}  // namespace ui_detail
}  // namespace engine
