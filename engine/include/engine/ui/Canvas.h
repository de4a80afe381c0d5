#pragma once
// The root of a widget tree. A screen-space overlay canvas is drawn over the 3D view;
// its units are reference pixels: a 1080×1920 reference scales with the screen so that
// layouts authored for a portrait phone fit any window. Its Transform is driven so that
// world coordinates of its widgets are screen pixels (origin bottom-left, y up), as
// Camera::WorldToScreenPoint gives them. A world-space canvas (a bar over a character's
// head) is placed by its own Transform and sized by its RectTransform, in world units.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Draw and hit order among canvases: layer first, then order; higher is on top.
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
    /// A nested canvas sorts on its own only when this is set; otherwise it draws
    /// as part of the canvas above it.
    bool overrideSorting = false;
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    /// 0 scales by width, 1 by height, in between blends the two logarithmically.
    float matchWidthOrHeight = 0;
    /// A screen wider than the reference (a landscape window) is scaled by its height, so
    /// the whole reference layout stays on screen instead of growing with the width.
    bool fitWiderScreens = true;
    /// Scale used by ConstantPixelSize.
    float constantScaleFactor = 1;

    Canvas() = default;
    ~Canvas() override;

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Canvases that are enabled on active objects, of every engine, in no set order.
    static const std::vector<Canvas*>& EnabledCanvases();

    /// Screen pixels per canvas unit of the root canvas.
    float scaleFactor() const;
    /// Size of the root canvas in canvas units.
    Vector2 size() const;
    /// The canvas rect around its pivot (centre), in canvas units.
    Rect rect() const;
    bool isRootCanvas() const;
    /// A root overlay canvas: it sets its own rect and Transform from the screen.
    bool DrivesLayout() const;
    /// Whether this canvas's tree lives in the 3D world (its root is world-space).
    bool isWorldSpace() const;
    /// The outermost canvas above (or this one).
    Canvas* rootCanvas() const;
    /// The canvas that decides this canvas's sorting (itself when root or overriding).
    const Canvas* sortingCanvas() const;

    /// Places the canvas object's Transform over the screen (centre, scale); called by
    /// the layout pass and on demand by rect queries.
    void DriveTransform() const;

    /// Screen pixel to canvas units (origin lower-left of the canvas) and back.
    Vector2 ScreenToCanvas(const Vector2& screen) const;
    Vector2 CanvasToScreen(const Vector2& canvasPoint) const;
};

template <>
struct EnumNames<Canvas::RenderMode> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"ScreenSpaceOverlay", "WorldSpace"}, 0};
        return info;
    }
};
template <>
struct EnumNames<Canvas::ScaleMode> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"ConstantPixelSize", "ScaleWithScreenSize"}, 0};
        return info;
    }
};

}  // namespace engine
