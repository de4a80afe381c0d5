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

bool ScreenToLocal(const Matrix4& localToScreen, const Vector2& screen, Vector2& local) {
    // The screen ray runs along +z; intersect it with the widget's plane.
    Vector3 origin = Vector3(localToScreen[3]);
    Vector3 normal = glm::cross(Vector3(localToScreen[0]), Vector3(localToScreen[1]));
    float len = glm::length(normal);
    if (len <= 0 || std::abs(normal.z) < 1e-5f * len) return false;  // seen edge-on
    Vector3 rayStart(screen.x, screen.y, 0);
    float t = glm::dot(origin - rayStart, normal) / normal.z;
    Vector3 hit = rayStart + Vector3(0, 0, t);
    Matrix4 inv = glm::inverse(localToScreen);
    Vector4 p = inv * Vector4(hit, 1.0f);
    local = Vector2(p.x, p.y);
    return std::isfinite(local.x) && std::isfinite(local.y);
}

Rect SyncObject(GameObject* go) {
    if (!go) return {};
    if (auto* c = go->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        c->DriveTransform();
        return c->rect();
    }
    Transform* parent = go->transform()->parent();
    Rect parentRect = SyncObject(parent ? parent->gameObject() : nullptr);
    if (auto* rt = go->GetComponent<RectTransform>()) return rt->Sync(parentRect);
    return {};
}

}  // namespace engine::ui_detail
