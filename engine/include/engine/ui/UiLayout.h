#pragma once
// The headless layout pass: brings every canvas and RectTransform up to date with the
// screen size and lists what to draw, bottom to top. The event system runs it before
// handling input; the renderer runs it again before drawing (widgets move during the
// frame) and draws the list in order.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Engine;
class Canvas;
class Graphic;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    /// The canvas whose sorting decides the order.
    const Canvas* canvas = nullptr;
    /// Local space of the graphic to world space. Under an overlay canvas world space
    /// is screen pixels (origin bottom-left, y up).
    Matrix4 localToWorld{1.0f};
    /// Under a world-space canvas: drawn with the 3D view through the camera.
    bool worldSpace = false;
    /// The graphic's rect in its local space.
    Rect rect;
    /// Opacity of the canvas groups above (the graphic's own colour not included).
    float groupAlpha = 1;
    /// Hit tests skip it (a canvas group above blocks no raycasts).
    bool blocksRaycasts = true;
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
    /// Position in the list; higher draws later (on top).
    int32_t depth = 0;

    /// The colour to draw with: colour × tint, alpha × group alpha.
    Color FinalColor() const;
};

class UiLayout {
public:
    /// Lays out every active root canvas of the engine and fills `out`, bottom first.
    static void Build(Engine& engine, std::vector<UiDrawItem>& out);
};

}  // namespace engine
