/*
 * Works out how a UI canvas maps to the screen or the world and which canvas above it governs it.
 * The outermost canvas in the parent chain sets render mode and scale for those nested inside it.
 * Size, DriveTransform and the point conversions build on scaleFactor, the number of screen pixels
 * per canvas unit. Enabled canvases are also kept in one shared list, maintained by OnEnable,
 * OnDisable and the destructor.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Canvas*>& Enabled() {
    // A function-local static is built on first use, so the list exists whatever order other
    // statics are set up in.
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

// Erasing here as well keeps a dead pointer out of the list if OnDisable did not run; erasing an
// absent entry does nothing.
Canvas::~Canvas() { std::erase(Enabled(), this); }

void Canvas::OnEnable() {
    // The search keeps a canvas from being listed twice.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

const std::vector<Canvas*>& Canvas::EnabledCanvases() { return Enabled(); }

void Canvas::Reflect(Reflector& r) {
    r.Field("renderMode", renderMode);
    r.Field("sortingLayer", sortingLayer);
    r.Field("sortingOrder", sortingOrder);
    r.Field("overrideSorting", overrideSorting);
    r.Field("uiScaleMode", uiScaleMode);
    r.Field("referenceResolution", referenceResolution);
    r.Field("matchWidthOrHeight", matchWidthOrHeight);
    r.Field("constantScaleFactor", constantScaleFactor);
    r.Field("fitWiderScreens", fitWiderScreens);
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

bool Canvas::DrivesLayout() const { return renderMode == RenderMode::ScreenSpaceOverlay && isRootCanvas(); }

bool Canvas::isWorldSpace() const { return rootCanvas()->renderMode == RenderMode::WorldSpace; }

Canvas* Canvas::rootCanvas() const {
    // Does not stop at the first canvas found: each one higher up replaces it, so the outermost
    // wins.
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

// Without its own override, a canvas sorts with the nearest ancestor that overrides sorting or is
// the root. A root canvas finds no ancestor and returns itself.
const Canvas* Canvas::sortingCanvas() const {
    if (overrideSorting) return this;
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && (c->overrideSorting || c->isRootCanvas()))
            return c;
    }
    return this;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // Recurses once at most, since the root is its own root.
    if (root != this) return root->scaleFactor();
    if (renderMode == RenderMode::WorldSpace) return 1.0f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    // Guards the divisions and logarithms below against a zero or negative reference.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blending in log space keeps a half match symmetric: doubling the width and
    // halving the height leaves the scale unchanged.
    float logW = std::log2(float(Screen::width()) / referenceResolution.x);
    float logH = std::log2(float(Screen::height()) / referenceResolution.y);
    float m = math::Clamp01(matchWidthOrHeight);
    // With a 1920x1080 reference on a 3840x1080 screen, logW is 1 and logH is 0; a match of 0.5
    // gives 0.5, a factor of about 1.41. With fitWiderScreens it is capped at 0, a factor of 1.
    float logScale = math::Lerp(logW, logH, m);
    // Matched by width, a landscape window would blow a portrait layout up until its
    // top and bottom bands met over the middle of the view; the height bounds it instead.
    if (fitWiderScreens && logW > logH) logScale = std::min(logScale, logH);
    return std::exp2(logScale);
}

Vector2 Canvas::size() const {
    const Canvas* root = rootCanvas();
    // This does not loop back through rect, which calls size only for an overlay root.
    if (root->renderMode == RenderMode::WorldSpace) return root->rect().size();
    float s = scaleFactor();
    // A 1920x1080 screen at scale 1.5 is 1280x720 canvas units.
    return Vector2(float(Screen::width()), float(Screen::height())) / s;
}

Rect Canvas::rect() const {
    if (!DrivesLayout()) {
        auto* rt = GetComponent<RectTransform>();
        return rt ? rt->rect() : Rect{};
    }
    Vector2 sz = size();
    // Centred on the origin: 1280x720 gives a corner at (-640, -360).
    return {-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y};
}

void Canvas::DriveTransform() const {
    if (!DrivesLayout()) return;
    Transform* t = transform();
    float s = scaleFactor();
    Vector3 centre(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f, 0);
    Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3(1);
    // Dividing by the parent's scale makes the resulting world scale s: a parent at 2 with s at
    // 1.5 needs a local 0.75. A zero parent axis would divide by zero, so it is skipped.
    Vector3 scale(parentScale.x != 0 ? s / parentScale.x : s, parentScale.y != 0 ? s / parentScale.y : s,
                  parentScale.z != 0 ? 1.0f / parentScale.z : 1.0f);
    // Each value is written only when it differs, so an unchanged screen causes no transform
    // writes.
    if (t->localScale() != scale) t->SetLocalScale(scale);
    if (t->rotation() != Quaternion(1, 0, 0, 0)) t->SetRotation(Quaternion(1, 0, 0, 0));
    if (t->position() != centre) t->SetPosition(centre);
}

// Only scales and does not shift, so the origin stays that of the screen and not the centre used
// by rect. At scale 1.5, (300, 150) becomes (200, 100).
Vector2 Canvas::ScreenToCanvas(const Vector2& screen) const { return screen / scaleFactor(); }
Vector2 Canvas::CanvasToScreen(const Vector2& canvasPoint) const { return canvasPoint * scaleFactor(); }

}  // namespace engine
