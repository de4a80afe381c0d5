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
/// Maps a screen pixel onto the plane of a widget (z of its local space = 0) and
/// gives the local point; false when the widget is seen edge-on.
bool ScreenToLocal(const Matrix4& localToScreen, const Vector2& screen, Vector2& local);
/// Brings the canvas and rect transforms from the root canvas down to `go` up to date;
/// returns the local rect of `go`.
Rect SyncObject(GameObject* go);

}  // namespace ui_detail
}  // namespace engine
