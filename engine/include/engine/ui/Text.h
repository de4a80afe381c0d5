#pragma once
// A label. Layout and glyphs belong to the renderer; this holds what to draw.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
public:
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

    std::string text;
    /// Font file name below the fonts folder; empty uses the default font.
    std::string font;
    int32_t fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Shrinks the font between minSize and maxSize so the text fits its rect.
    bool resizeTextForBestFit = false;
    int32_t resizeTextMinSize = 10;
    int32_t resizeTextMaxSize = 40;

    void Reflect(Reflector& r) override;

    /// Alignment as normalised position inside the rect (0,0 lower-left).
    static Vector2 AlignmentPivot(TextAnchor a);
};

template <>
struct EnumNames<TextAnchor> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"},
                             0};
        return info;
    }
};
template <>
struct EnumNames<HorizontalWrapMode> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Wrap", "Overflow"}, 0};
        return info;
    }
};
template <>
struct EnumNames<VerticalWrapMode> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Truncate", "Overflow"}, 0};
        return info;
    }
};
template <>
struct EnumNames<FontStyle> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Normal", "Bold", "Italic", "BoldAndItalic"}, 0};
        return info;
    }
};

}  // namespace engine
