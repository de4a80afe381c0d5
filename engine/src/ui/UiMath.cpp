/*
 * Geometry shared by UI layout and hit tests. RayToLocal meets a ray with a widget's plane and
 * ScreenToLocal reuses it for overlay pixels; SyncObject refreshes the rects on the path from the
 * root canvas.
 */
#include "UiMath.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui_detail {

Matrix4 LocalMatrix(const Transform& t) {
    return glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Matrix4(1.0f), t.localScale());
}

bool RayToLocal(const Matrix4& localToWorld, const Vector3& rayStart, const Vector3& direction, bool forwardOnly,
                Vector2& local) {
    Vector3 origin = Vector3(localToWorld[3]);
    // The matrix's x and y axes span the widget's plane. An axis scaled to zero gives a zero
    // normal, which is refused below before the division and the inverse.
    Vector3 normal = glm::cross(Vector3(localToWorld[0]), Vector3(localToWorld[1]));
    float len = glm::length(normal) * glm::length(direction);
    float facing = glm::dot(normal, direction);
    if (len <= 0 || std::abs(facing) < 1e-5f * len) return false;  // seen edge-on
    // From z = -5 along +z to a plane at z = 0, this gives 5. A negative value means the plane
    // lies behind the start.
    float t = glm::dot(origin - rayStart, normal) / facing;
    if (forwardOnly && t < 0) return false;
    Vector3 hit = rayStart + direction * t;
    Matrix4 inv = glm::inverse(localToWorld);
    Vector4 p = inv * Vector4(hit, 1.0f);
    local = Vector2(p.x, p.y);
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool ScreenToLocal(const Matrix4& localToScreen, const Vector2& screen, Vector2& local) {
    // Overlay space: the screen ray runs straight along +z.
    return RayToLocal(localToScreen, Vector3(screen, 0), Vector3(0, 0, 1), false, local);
}

Rect SyncObject(GameObject* go) {
    if (!go) return {};
    if (auto* c = go->GetComponent<Canvas>(); c && c->isRootCanvas()) {  // overlay or world-space root
        c->DriveTransform();
        return c->rect();
    }
    Transform* parent = go->transform()->parent();
    // Parents come first, because each rect is computed from its parent's.
    Rect parentRect = SyncObject(parent ? parent->gameObject() : nullptr);
    if (auto* rt = go->GetComponent<RectTransform>()) return rt->Sync(parentRect);
    return {};
}

}  // namespace engine::ui_detail
