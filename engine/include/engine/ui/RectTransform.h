#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle by anchors.
// It sits beside the object's Transform: the rect decides where the Transform goes
// (the pivot's local position), and the Transform's rotation and scale still apply.
// Moving the Transform directly (Instantiate at a screen point, move tweens) is
// honoured: the next layout turns the new position back into an anchored position.
// Under an object that is not a UI rect (a world-space canvas on a character) the
// Transform alone places it.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;
    void Awake() override;

    // Designer fields.
    const Vector2& anchorMin() const { return anchorMinValue; }
    void SetAnchorMin(const Vector2& v) { anchorMinValue = v; }
    const Vector2& anchorMax() const { return anchorMaxValue; }
    void SetAnchorMax(const Vector2& v) { anchorMaxValue = v; }
    const Vector2& pivot() const { return pivotValue; }
    void SetPivot(const Vector2& v) { pivotValue = v; }
    const Vector2& sizeDelta() const { return sizeDeltaValue; }
    void SetSizeDelta(const Vector2& v) { sizeDeltaValue = v; }
    /// Pivot position relative to the anchor reference point, in parent units.
    Vector2 anchoredPosition();
    void SetAnchoredPosition(const Vector2& v);

    /// Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The rect in this object's local space (the pivot at the origin).
    Rect rect();
    /// Corners in local space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetLocalCorners();
    /// Corners in world space; for an overlay canvas these are screen pixels.
    std::array<Vector3, 4> GetWorldCorners();
    /// Bounds of the corners in root-canvas units (origin lower-left of the canvas).
    Rect canvasRect();
    /// Pivot position in world space (screen pixels under an overlay canvas).
    Vector3 position();
    /// Moves the pivot to a world (screen pixel) position.
    void SetPosition(const Vector3& world);

    /// Nearest canvas above (or on) this object, or null.
    Canvas* canvas() const;

    /// Brings this rect and the Transform into agreement for a known parent rect
    /// (the layout pass walks top-down with it). Returns this object's rect.
    Rect Sync(const Rect& parentRect);
    /// Sync for callers that already know whether the parent is a UI rect (or a driving
    /// canvas) and what canvas sits on this object.
    Rect SyncWith(const Rect& parentRect, bool parentIsUi, const Canvas* ownCanvas);
    /// The parent's rect in the parent's local space (computed on demand).
    Rect ParentRect() const;

private:
    Vector2 AnchorReference(const Rect& parentRect) const;

    Vector2 anchorMinValue{0.5f, 0.5f};
    Vector2 anchorMaxValue{0.5f, 0.5f};
    Vector2 pivotValue{0.5f, 0.5f};
    Vector2 sizeDeltaValue{100, 100};
    Vector2 anchoredPositionValue{0, 0};
    // Local position last written to the Transform; a different value means someone
    // moved the Transform since.
    Vector2 writtenLocal{0, 0};
    bool synced = false;
};

/// The local rect of any object under a canvas: its RectTransform's, a root canvas's
/// own rect when it has none, else an empty rect at its origin.
Rect LocalRectOf(GameObject* go);

template <>
struct EnumNames<RectTransform::Axis> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Horizontal", "Vertical"}, 0};
        return info;
    }
};

}  // namespace engine
