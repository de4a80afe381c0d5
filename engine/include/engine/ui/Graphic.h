#pragma once
// Base of the drawable widgets (Image, RawImage, Text): a colour, a rect to draw in
// and whether pointer events can hit it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    /// Whether the event system's hit test considers this graphic.
    bool raycastTarget = true;
    /// Colour multiplied in by controls (a button's tint, a toggle's checkmark);
    /// not designer data. The renderer draws color × canvasTint.
    Color canvasTint = Color::White();

    bool WantsUpdates() const override { return false; }
    void Reflect(Reflector& r) override;

    RectTransform* rectTransform() const;
    /// Nearest canvas above (or on) this object, or null.
    Canvas* canvas() const;
    /// Drawn at all: active and enabled, under an enabled canvas (every canvas on the way up).
    bool IsDrawn() const;
    /// Whether a screen point (pixels) falls on this graphic.
    virtual bool ContainsScreenPoint(const Vector2& screen);
};

}  // namespace engine
