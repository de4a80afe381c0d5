/*
 * Exposes the text settings by name and turns an alignment into a pivot.
 */
#include "engine/ui/Text.h"

#include "engine/core/Reflect.h"

namespace engine {

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("text", text);
    r.Field("font", font);
    r.Field("fontSize", fontSize);
    r.Field("fontStyle", fontStyle);
    r.Field("lineSpacing", lineSpacing);
    r.Field("alignment", alignment);
    r.Field("horizontalOverflow", horizontalOverflow);
    r.Field("verticalOverflow", verticalOverflow);
    r.Field("resizeTextForBestFit", resizeTextForBestFit);
    r.Field("resizeTextMinSize", resizeTextMinSize);
    r.Field("resizeTextMaxSize", resizeTextMaxSize);
}

// Reads the enum value as a 3x3 grid, rows from the top: value 5 is column 2, row 1, giving (1,
// 0.5).
Vector2 Text::AlignmentPivot(TextAnchor a) {
    int i = int(a);
    return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

}  // namespace engine
