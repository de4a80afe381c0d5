#pragma once
// Draws a sprite (or a plain colour) in its rect: simple, nine-sliced or filled.
// A filled image shows only a fraction (fillAmount, 0..1) swept horizontally,
// vertically or radially: countdowns, progress rings, health icons.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum Origin180 { Origin180Bottom = 0, Origin180Left = 1, Origin180Top = 2, Origin180Right = 3 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int32_t fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void Reflect(Reflector& r) override;

    /// Fraction shown by a filled image, always within 0..1.
    float fillAmount() const;
    void SetFillAmount(float v);

    /// Sizes the rect to the sprite's pixel size (scaled by 100 / pixelsPerUnit).
    void SetNativeSize();
    /// The part of the rect the picture covers (narrower when preserving aspect).
    Rect GetDrawingRect();
    /// Builds the triangles to draw for the current rect, type and fill.
    void PopulateMesh(UiMesh& mesh);

private:
    float fillAmountValue = 1;
};

template <>
struct EnumNames<Image::Type> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Simple", "Sliced", "Tiled", "Filled"}, 0};
        return info;
    }
};
template <>
struct EnumNames<Image::FillMethod> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"}, 0};
        return info;
    }
};

}  // namespace engine
