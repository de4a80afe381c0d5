#pragma once
// A picture: RGBA bytes, 8 bits per channel, loaded from PNG or made by code (screen
// captures). The renderer uploads it again whenever version() changes.
// Row 0 of the pixel data is the top row of the picture (file order).
// A picture loaded from a file and never edited keeps only its size until something asks
// for its pixels, and may let them go again (ReleasePixels) once the GPU holds a copy:
// the file can always give them back, so they need not stay in memory twice.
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
    /// The RGBA rows, decoded from the file first when they are not in memory; empty (the
    /// failure logged with the path, and the texture invalid from then on) when the file no
    /// longer decodes.
    const std::vector<uint8_t>& pixels() const;
    /// Frees the decoded pixels when the file can give them back (loaded and never edited);
    /// pixels made or edited in code always stay. Size and version are unchanged.
    void ReleasePixels() const;
    /// Whether the pixels are in memory now.
    bool HasPixelsInMemory() const { return !data.empty(); }
    /// Pictures decoded from files so far in this process (tests, profiling).
    static uint64_t DecodeCount();
    /// Decodes the whole file now (validation); false, logged, when it does not decode.
    bool CheckDeferredData() const override;
    /// Bumped by every change of size or pixels.
    uint64_t version() const { return ver; }
    /// Whether it holds any pixels.
    bool IsValid() const { return w > 0 && h > 0 && !unreadable; }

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

    /// Loads a picture file's size; logs an error naming the path and returns null when it
    /// is missing or not a picture. Loads of the same path share one texture. The pixels
    /// are decoded at their first use.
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
    // Decodes `source` into `data`; on failure logs it and marks the texture unreadable.
    bool Decode() const;
    // Edits need the pixels in memory, and they then belong to the texture, not the file.
    void OwnPixels();

    int w = 0, h = 0;
    mutable std::vector<uint8_t> data;
    // The file the pixels come back from while they are unedited; empty for pixels made in code.
    std::string source;
    mutable bool unreadable = false;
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
