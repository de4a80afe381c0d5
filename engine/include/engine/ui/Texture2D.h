#pragma once
// A picture in memory: RGBA bytes, 8 bits per channel, loaded from PNG or made by code
// (screen captures). The renderer uploads it again whenever version() changes.
// Row 0 of the pixel data is the top row of the picture (file order).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class Texture2D : public Asset {
public:
    enum class FilterMode { Point, Bilinear };

    /// For a texture asset file ({"type": "Texture2D", "file": "ui/bg.png"}).
    std::string file;
    FilterMode filterMode = FilterMode::Bilinear;

    Texture2D() = default;
    Texture2D(int width, int height);

    void Reflect(Reflector& r) override;
    /// Loads `file` (relative to the assets folder) when the asset has one.
    void OnLoaded() override;

    int width() const { return w; }
    int height() const { return h; }
    const std::vector<uint8_t>& pixels() const { return data; }
    /// Bumped by every change of size or pixels.
    uint64_t version() const { return ver; }
    /// Whether it holds any pixels.
    bool IsValid() const { return w > 0 && h > 0; }

    /// Resizes to w×h transparent black.
    void Reinitialize(int width, int height);
    /// Pixel at (x, y) with y counted from the bottom; out of range gives clear.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    /// Replaces the pixels with RGBA rows in file order (top first).
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    /// Marks pixel edits done (bumps the version for the renderer).
    void Apply() { ++ver; }

    /// Decodes PNG (or any stb-readable) bytes; false (pixels untouched) when they do not decode.
    bool LoadImage(const std::vector<uint8_t>& encoded);
    /// PNG bytes of the picture; empty when there are no pixels.
    std::vector<uint8_t> EncodeToPNG() const;

    /// Loads a picture file; logs an error naming the path and returns null when it
    /// is missing or not a picture. Loads of the same path share one texture.
    static std::shared_ptr<Texture2D> LoadFile(const std::string& path);
    /// Pictures wider or taller than this are refused before they are decoded (a valid
    /// 16000x16000 PNG would take 1 GB).
    static constexpr int kMaxSide = 8192;
    /// Loads a picture below the assets folder ("ui/button.png").
    static std::shared_ptr<Texture2D> Load(const std::string& assetPath);
    /// Folder that asset paths are relative to ("assets" unless the app sets it).
    static void SetAssetRoot(const std::string& folder);
    static const std::string& AssetRoot();
    /// Forgets shared textures (tests that rewrite files use it).
    static void ClearCache();

private:
    int w = 0, h = 0;
    std::vector<uint8_t> data;
    uint64_t ver = 0;
};

template <>
struct EnumNames<Texture2D::FilterMode> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"Point", "Bilinear"}, 0};
        return info;
    }
};

}  // namespace engine
