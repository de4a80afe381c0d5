/*
 * Places UI rectangles relative to their parent from anchors, pivot, sizeDelta and anchored
 * position, and keeps that in step with the object's Transform. SyncWith is the centre: it decides
 * whether the anchored position drives the Transform or the other way round, and remembers in
 * writtenLocal what it last saw or wrote. Accessors that depend on placement therefore call
 * ui_detail::SyncObject before reading, and setters call it before and after writing.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "UiMath.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Reflect(Reflector& r) {
    r.Field("anchorMin", anchorMinValue);
    r.Field("anchorMax", anchorMaxValue);
    r.Field("pivot", pivotValue);
    r.Field("sizeDelta", sizeDeltaValue);
    r.Field("anchoredPosition", anchoredPositionValue);
}

void RectTransform::Awake() {
    // Place the Transform now, so that a copy moved right after Instantiate keeps the move.
    ui_detail::SyncObject(gameObject());
}

// A Canvas that drives layout takes precedence over a RectTransform on the same object; null or a
// plain object gives a default Rect.
Rect LocalRectOf(GameObject* go) {
    if (!go) return {};
    if (auto* c = go->GetComponent<Canvas>(); c && c->DrivesLayout()) return c->rect();
    if (auto* rt = go->GetComponent<RectTransform>()) return rt->rect();
    return {};
}

Rect RectTransform::ParentRect() const {
    Transform* p = transform()->parent();
    return LocalRectOf(p ? p->gameObject() : nullptr);
}

// The point that anchoredPosition is measured from: the pivot's place within the anchor box. With
// a parent spanning x -400 to 400, anchors 0.25 and 0.75 and pivot 1, it is x = 200.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    Vector2 a = parentRect.PointAt(anchorMinValue);
    Vector2 b = parentRect.PointAt(anchorMaxValue);
    return a + (b - a) * pivotValue;
}

Rect RectTransform::rect() {
    if (auto* c = GetComponent<Canvas>(); c && c->DrivesLayout()) return c->rect();
    Rect parent = ParentRect();
    // The anchor span takes a share of the parent and sizeDelta adds to it: 800 * (0.75 - 0.25) -
    // 20 = 380. The result is placed so that the pivot is the local origin.
    Vector2 size = parent.size() * (anchorMaxValue - anchorMinValue) + sizeDeltaValue;
    return {-pivotValue.x * size.x, -pivotValue.y * size.y, size.x, size.y};
}

Rect RectTransform::Sync(const Rect& parentRect) {
    GameObject* parent = transform()->parent() ? transform()->parent()->gameObject() : nullptr;
    Canvas* parentCanvas = parent ? parent->GetComponent<Canvas>() : nullptr;
    bool parentIsUi = parent && (parent->GetComponent<RectTransform>() || (parentCanvas && parentCanvas->DrivesLayout()));
    return SyncWith(parentRect, parentIsUi, GetComponent<Canvas>());
}

Rect RectTransform::SyncWith(const Rect& parentRect, bool parentIsUi, const Canvas* c) {
    if (c && c->isRootCanvas()) {
        // An overlay root follows the screen; a world-space root is where its Transform is.
        c->DriveTransform();
        return c->rect();
    }
    Transform* t = transform();
    Vector2 ref = AnchorReference(parentRect);
    Vector3 lp = t->localPosition();
    Vector2 size = parentRect.size() * (anchorMaxValue - anchorMinValue) + sizeDeltaValue;
    Rect own{-pivotValue.x * size.x, -pivotValue.y * size.y, size.x, size.y};
    if (!parentIsUi) {
        // Under a plain object (a world-space bar on a character) the Transform places it.
        anchoredPositionValue = Vector2(lp.x, lp.y) - ref;
        writtenLocal = Vector2(lp.x, lp.y);
        synced = true;
        return own;
    }
    // Before the first sync there is no written position to compare with, so the stored anchored
    // position wins over the Transform. Later, a difference means an outside move. If only the
    // parent changed, ref shifts and the element follows it.
    if (synced && (lp.x != writtenLocal.x || lp.y != writtenLocal.y)) {
        // Someone moved the Transform: that move is the new anchored position.
        anchoredPositionValue = Vector2(lp.x, lp.y) - ref;
    }
    Vector2 desired = ref + anchoredPositionValue;
    // Writes only on a real difference, and keeps z, which layout does not control.
    if (lp.x != desired.x || lp.y != desired.y) t->SetLocalPosition({desired.x, desired.y, lp.z});
    writtenLocal = desired;
    synced = true;
    return own;
}

Vector2 RectTransform::anchoredPosition() {
    ui_detail::SyncObject(gameObject());
    return anchoredPositionValue;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    // Settles any outside move first; otherwise the second sync would find it and replace v with
    // the Transform's position.
    ui_detail::SyncObject(gameObject());
    anchoredPositionValue = v;
    ui_detail::SyncObject(gameObject());
}

// Solves the size formula in rect() for sizeDelta: 300 wanted, with half of an 800-wide parent,
// gives -100. The element's own position does not depend on sizeDelta.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Rect parent = ParentRect();
    float parentSize = i == 0 ? parent.width : parent.height;
    sizeDeltaValue[i] = size - parentSize * (anchorMaxValue[i] - anchorMinValue[i]);
}

// Corner order is bottom-left, top-left, top-right, bottom-right, the same as in GetWorldCorners.
std::array<Vector3, 4> RectTransform::GetLocalCorners() {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    Rect r = ui_detail::SyncObject(gameObject());
    Matrix4 m = transform()->localToWorldMatrix();
    std::array<Vector3, 4> out{Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
                               Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.yMin(), 0)};
    for (auto& p : out) p = Vector3(m * Vector4(p, 1.0f));
    return out;
}

// The upright box around the world corners divided by the canvas scale, so a rotated element
// yields a larger box than its own rect.
Rect RectTransform::canvasRect() {
    auto corners = GetWorldCorners();
    Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.0f;
    Vector2 lo(corners[0]), hi(corners[0]);
    for (auto& p : corners) {
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    return Rect::MinMax(lo / s, hi / s);
}

Vector3 RectTransform::position() {
    ui_detail::SyncObject(gameObject());
    return transform()->position();
}

void RectTransform::SetPosition(const Vector3& world) {
    // Gives the sync a baseline, so that the one after the move recognises it as a move and takes
    // it over as the anchored position.
    ui_detail::SyncObject(gameObject());
    transform()->SetPosition(world);
    ui_detail::SyncObject(gameObject());
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(); }

}  // namespace engine
