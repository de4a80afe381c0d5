#pragma once
// Draws a whole texture (or part of it through uvRect): the skin preview's render
// texture and the screenshot.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Texture2D.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    /// Name of a render texture (a Camera's targetTexture) to show instead of `texture`.
    std::string renderTexture;
    /// Region of the texture shown, in 0..1 texture coordinates.
    Rect uvRect{0, 0, 1, 1};

    void Reflect(Reflector& r) override;
    /// Sizes the rect to the texture's pixels covered by uvRect.
    void SetNativeSize();
};

}  // namespace engine
