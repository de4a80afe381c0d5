/*
 * Turns a sprite, a rectangle and a fill setting into the vertices and indices of a UI picture.
 * PopulateMesh drives the work: it takes the target area from GetDrawingRect, then emits a cut
 * quad or a radial fan for filled images, up to nine quads for sliced ones, or one plain quad.
 * Shapes are worked out in unit-square coordinates and mapped through both the drawing rect and
 * the sprite's UV rect, so geometry and picture are cut at the same place.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("sprite", sprite);
    // "type" names the component in data, so the image kind goes by another key.
    r.Field("imageType", type);
    r.Field("fillMethod", fillMethod);
    r.Field("fillOrigin", fillOrigin);
    r.Field("fillAmount", fillAmountValue);
    r.Field("fillClockwise", fillClockwise);
    r.Field("preserveAspect", preserveAspect);
}

// Clamps on reading too, because Reflect exposes the raw member and a value set that way never
// passes through SetFillAmount. NaN counts as empty.
float Image::fillAmount() const { return std::isnan(fillAmountValue) ? 0.0f : math::Clamp01(fillAmountValue); }

void Image::SetFillAmount(float v) { fillAmountValue = std::isnan(v) ? 0.0f : math::Clamp01(v); }

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite) return;
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
    // Collapsing the anchors first makes the parent's size drop out of the layout sum, so
    // sizeDelta is the whole size. A sprite 64 wide at 50 pixels per unit becomes 64 * (100 / 50)
    // = 128 units.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite->size() * (100.0f / ppu));
}

// With preserveAspect, shrinks one side to the sprite's ratio and shares the spare space by the
// pivot. A 200x100 sprite in a 100x100 rect with pivot y 0.5 gets height 50 and moves up by 25.
// Sizes of zero or less return the rect unchanged, which keeps the divisions below valid.
Rect Image::GetDrawingRect() {
    auto* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    if (!preserveAspect || !sprite || sprite->size().x <= 0 || sprite->size().y <= 0 || r.width <= 0 ||
        r.height <= 0)
        return r;
    float spriteRatio = sprite->size().x / sprite->size().y;
    float rectRatio = r.width / r.height;
    Vector2 pv = rt->pivot();
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pv.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pv.x;
        r.width = w;
    }
    return r;
}

namespace {

// Point where a ray from c (in the unit square) at angle deg leaves the square.
Vector2 EdgePoint(const Vector2& c, float deg) {
    float a = deg * math::Deg2Rad;
    Vector2 d(std::cos(a), std::sin(a));
    // A unit direction always has a component beyond the 1e-6 limits, so this start value is
    // replaced by the nearest side hit. The limits keep near-zero components out of the divisions.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    Vector2 p = c + d * t;
    return glm::clamp(p, Vector2(0), Vector2(1));
}

float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// Fan of the swept part of the unit square, in normalised coordinates.
std::vector<Vector2> RadialFan(Image::FillMethod method, int origin, bool clockwise, float fill) {
    Vector2 c(0.5f, 0.5f);
    float start = 0, full = 360;
    float sgn = clockwise ? -1.0f : 1.0f;
    // fillOrigin is a plain integer from data and indexes the four-entry tables below.
    origin = std::clamp(origin, 0, 3);
    if (method == Image::FillMethod::Radial360) {
        static const float starts[4] = {270, 0, 90, 180};  // bottom, right, top, left
        start = starts[origin];
    } else if (method == Image::FillMethod::Radial180) {
        static const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float normals[4] = {90, 0, 270, 180};
        c = centres[origin];
        full = 180;
        // Half the sweep back from the inward normal is where the fill begins. For origin 0
        // clockwise that is 90 + 90 = 180 degrees, so the fill turns from left over the top to the
        // right.
        start = normals[origin] - sgn * 90;
    } else {
        static const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float bisectors[4] = {45, 315, 225, 135};
        c = centres[origin];
        full = 90;
        start = bisectors[origin] - sgn * 45;
    }
    float sweep = fill * full;
    struct Stop {
        float s;
        Vector2 p;
    };
    // The outline starts with the two edge points of the sweep. Corners lying strictly between
    // them are added next, since a straight line would cut them off. Example: Radial360, origin 0,
    // clockwise, fill 0.25 starts at 270 and sweeps 90 degrees; corner (0,0) lies at 45, giving
    // the fan centre, (0.5,0), (0,0), (0,0.5).
    std::vector<Stop> stops{{0, EdgePoint(c, start)}, {sweep, EdgePoint(c, start + sgn * sweep)}};
    static const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vector2& k : corners) {
        // A quarter fill is centred on a corner, which has no direction from itself.
        if (glm::length(k - c) < 1e-6f) continue;
        float ang = std::atan2(k.y - c.y, k.x - c.x) * math::Rad2Deg;
        float s = Wrap360((ang - start) * sgn);
        if (s > 1e-3f && s < sweep - 1e-3f) stops.push_back({s, k});
    }
    // Corners were appended after both end points, so sorting by swept angle is needed for the
    // triangles to follow the outline without crossing.
    std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.s < b.s; });
    std::vector<Vector2> fan{c};
    for (auto& s : stops) fan.push_back(s.p);
    return fan;
}

}  // namespace

void Image::PopulateMesh(UiMesh& mesh) {
    mesh.Clear();
    Rect r = GetDrawingRect();
    Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
    auto pos = [&](const Vector2& n) { return r.PointAt(n); };
    auto tex = [&](const Vector2& n) { return uv.PointAt(n); };

    if (type == Type::Filled) {
        float f = fillAmount();
        if (f <= 0) return;
        Vector2 lo(0), hi(1);
        switch (fillMethod) {
            case FillMethod::Horizontal:
                // Moves one edge only: a fill of 0.25 from the right keeps x from 0.75 to 1. The
                // UVs use the same limits, so the picture is uncovered, not squeezed.
                if (fillOrigin == Right) lo.x = 1 - f;
                else hi.x = f;
                break;
            case FillMethod::Vertical:
                if (fillOrigin == Top) lo.y = 1 - f;
                else hi.y = f;
                break;
            default:
                // A full radial fill leaves the switch and uses the ordinary quad.
                if (f < 1) {
                    auto fan = RadialFan(fillMethod, fillOrigin, fillClockwise, f);
                    auto base = uint32_t(mesh.vertices.size());
                    for (auto& n : fan) mesh.vertices.push_back({pos(n), tex(n)});
                    for (uint32_t i = 1; i + 1 < fan.size(); ++i)
                        mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
                    return;
                }
        }
        mesh.AddQuad(pos(lo), pos(hi), tex(lo), tex(hi));
        return;
    }

    if (type == Type::Sliced && sprite && sprite->texture && sprite->border != Vector4(0)) {
        float scale = 100.0f / (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f);
        // Positions use the border scaled to units, while the UVs below use it in texture pixels.
        // At 50 pixels per unit a border of 10 is drawn 20 units wide but still samples 10 pixels.
        Vector4 b = sprite->border * scale;  // left, bottom, right, top
        // Borders wider than the rect shrink together so they still meet.
        float fx = (b.x + b.z) > r.width && (b.x + b.z) > 0 ? r.width / (b.x + b.z) : 1.0f;
        float fy = (b.y + b.w) > r.height && (b.y + b.w) > 0 ? r.height / (b.y + b.w) : 1.0f;
        float xs[4] = {r.xMin(), r.xMin() + b.x * fx, r.xMax() - b.z * fx, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + b.y * fy, r.yMax() - b.w * fy, r.yMax()};
        float tw = float(sprite->texture->width()), th = float(sprite->texture->height());
        Vector4 bu = sprite->border;
        float us[4] = {uv.xMin(), uv.xMin() + bu.x / tw, uv.xMax() - bu.z / tw, uv.xMax()};
        float vs[4] = {uv.yMin(), uv.yMin() + bu.y / th, uv.yMax() - bu.w / th, uv.yMax()};
        // Columns or rows without extent are skipped. With borders of 30 + 30 in a rect 40 wide,
        // each shrinks to 20 and the middle column vanishes.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
        return;
    }

    mesh.AddQuad(r.min(), r.max(), uv.min(), uv.max());
}

}  // namespace engine
