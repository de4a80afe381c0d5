/*
 * Describes a pixel region of a texture and supplies its UV rectangle. A sprite read from data
 * resolves its texture path in OnLoaded, while Create and LoadPng build one in code and share that
 * same completion step.
 */
#include "engine/ui/Sprite.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

void Sprite::Reflect(Reflector& r) {
    // The key "texture" carries the path; OnLoaded turns it into the texture object.
    r.Field("texture", texturePath);
    r.Field("rect", rect);
    r.Field("pivot", pivot);
    r.Field("pixelsPerUnit", pixelsPerUnit);
    r.Field("border", border);
}

void Sprite::OnLoaded() {
    if (!texture && !texturePath.empty()) {
        texture = Texture2D::Load(texturePath);
        if (!texture) Log::Error("Sprite '" + path + "': texture '" + texturePath + "' could not be loaded");
    }
    // A region without area means the whole picture.
    if (texture && (rect.width <= 0 || rect.height <= 0))
        rect = Rect(0, 0, float(texture->width()), float(texture->height()));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> tex, Rect r, Vector2 pv, float ppu) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(tex);
    s->rect = r;
    s->pivot = pv;
    s->pixelsPerUnit = ppu;
    if (s->texture) s->name = s->texture->name;
    s->OnLoaded();
    return s;
}

std::shared_ptr<Sprite> Sprite::LoadPng(const std::string& assetPath) {
    auto tex = Texture2D::Load(assetPath);
    if (!tex) return nullptr;
    auto s = Create(tex);
    s->texturePath = assetPath;
    std::filesystem::path p(assetPath);
    // The stem is taken before replace_extension changes p; "ui/a.b.png" gives name "a.b" and path
    // "ui/a.b".
    s->name = p.stem().string();
    s->path = p.replace_extension().generic_string();
    return s;
}

// Divides pixels by texture size: x 128 and width 64 in a 256-wide texture give 0.5 and 0.25.
// Without a usable texture it covers the full UV square.
Rect Sprite::uvRect() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
    float tw = float(texture->width()), th = float(texture->height());
    return {rect.x / tw, rect.y / th, rect.width / tw, rect.height / th};
}

// Any requested type other than Texture2D gets a Sprite.
std::shared_ptr<Asset> LoadPictureAsset(const std::string& assetPath, const std::type_info& wanted) {
    if (wanted == typeid(Texture2D)) return Texture2D::Load(assetPath);
    return Sprite::LoadPng(assetPath);
}

}  // namespace engine
