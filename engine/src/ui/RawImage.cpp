/*
 * Holds a texture shown through a UV window, and can size its rectangle to match.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("texture", texture);
    r.Field("renderTexture", renderTexture);
    r.Field("uvRect", uvRect);
}

void RawImage::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !texture) return;
    // Equal anchors make sizeDelta the full size; a 256-pixel texture with uvRect width 0.5
    // becomes 128 wide.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({float(texture->width()) * uvRect.width, float(texture->height()) * uvRect.height});
}

}  // namespace engine
