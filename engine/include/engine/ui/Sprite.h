#pragma once
// A region of a texture drawn by an Image, with its native size. Sprite asset file:
//   {"type": "Sprite", "texture": "ui/atlas.png", "rect": {"x": 0, "y": 0, "width": 64,
//    "height": 64}, "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "border": [0, 0, 0, 0]}
// A plain PNG used where a sprite is wanted is the whole picture (LoadPng).
// Rect coordinates are texture pixels with y counted from the bottom.
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Texture2D.h"

namespace engine {

class Sprite : public Asset {
public:
    /// Picture file below the assets folder.
    std::string texturePath;
    /// Region in texture pixels; empty means the whole texture.
    Rect rect;
    /// Normalised pivot inside the rect.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    /// Nine-slice border in pixels: left, bottom, right, top.
    Vector4 border{0, 0, 0, 0};
    std::shared_ptr<Texture2D> texture;

    void Reflect(Reflector& r) override;
    /// Loads the texture and fills an empty rect with the whole picture; an error
    /// naming the sprite and the picture is logged when the picture is missing.
    void OnLoaded() override;
    /// Decodes the texture's pixels now (validation).
    bool CheckDeferredData() const override { return !texture || texture->CheckDeferredData(); }

    /// A sprite over a region of a texture (the whole texture when rect is empty).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    /// A whole-picture sprite from a PNG below the assets folder ("ui/button.png");
    /// null (error logged) when missing.
    static std::shared_ptr<Sprite> LoadPng(const std::string& assetPath);

    /// Size in pixels of the region.
    Vector2 size() const { return rect.size(); }
    /// Texture coordinates of the region (0..1, v up from the bottom).
    Rect uvRect() const;
};

/// For the data loader: builds the asset a plain picture file stands for, a Sprite
/// or a Texture2D depending on what the field holds. Null (error logged) on failure.
std::shared_ptr<Asset> LoadPictureAsset(const std::string& assetPath, const std::type_info& wanted);

}  // namespace engine
