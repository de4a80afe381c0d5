/*
 * Stores RGBA pictures that are loaded by path, shared through a cache and decoded only when their
 * pixels are first needed. Load confines the path to the asset root, and LoadFile reads just the
 * header and records the file in source. From then on pixels() decodes on demand and ReleasePixels
 * can drop the bytes again. Once pixels are edited or replaced, source is cleared and data is the
 * sole copy. Changes of the whole content increase ver.
 */
#include "engine/ui/Texture2D.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/AssetPath.h"

namespace engine {
namespace {

// A function-local static is built on first call, so initialisers in other source files can
// already use it.
std::string& RootFolder() {
    static std::string root = "assets";
    return root;
}

// Weak pointers let a texture die with its last user; an expired entry is overwritten when
// LoadFile next opens that path.
std::map<std::string, std::weak_ptr<Texture2D>>& Cache() {
    static std::map<std::string, std::weak_ptr<Texture2D>> cache;
    return cache;
}

std::atomic<uint64_t> decodes{0};

bool TooLarge(int w, int h) { return w > Texture2D::kMaxSide || h > Texture2D::kMaxSide; }

std::string SizeText(int w, int h) {
    return "is " + std::to_string(w) + "x" + std::to_string(h) + " pixels; pictures may be at most " +
           std::to_string(Texture2D::kMaxSide) + " on a side";
}

// Rounds to the nearest byte instead of cutting off: 0.5 * 255 = 127.5 becomes 128.
uint8_t ToByte(float v) { return uint8_t(std::lround(math::Clamp01(v) * 255.0f)); }

}  // namespace

Texture2D::Texture2D(int width, int height) { Reinitialize(width, height); }

void Texture2D::Reflect(Reflector& r) {
    r.Field("file", file);
    r.Field("filterMode", filterMode);
}

void Texture2D::OnLoaded() {
    if (file.empty()) return;
    auto loaded = Load(file);
    if (!loaded) {
        Log::Error("Texture2D '" + path + "': picture '" + file + "' could not be loaded");
        return;
    }
    // The same file: the pixels come from it when first needed, not copied from the shared one.
    w = loaded->w;
    h = loaded->h;
    source = loaded->source;
    unreadable = false;
    data.clear();
    // The shared texture has no source once it has been edited, so its bytes are the only place to
    // get the picture from.
    if (source.empty()) data = loaded->data;
    ++ver;
}

// A failed decode sets unreadable, which stops every later call from reading the file and logging
// again. The returned reference is to data itself, so ReleasePixels empties what the caller sees.
const std::vector<uint8_t>& Texture2D::pixels() const {
    if (data.empty() && !source.empty() && !unreadable) Decode();
    return data;
}

void Texture2D::ReleasePixels() const {
    // Without a source file the bytes could not be brought back, so they stay.
    if (source.empty()) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(data);
}

// Tests a deferred picture by decoding it in full and dropping the result, so it costs a complete
// decode.
bool Texture2D::CheckDeferredData() const {
    if (source.empty() || !data.empty()) return !unreadable;
    bool ok = Decode();
    ReleasePixels();
    return ok;
}

uint64_t Texture2D::DecodeCount() { return decodes.load(); }

bool Texture2D::Decode() const {
    // Counts attempts, including those that fail.
    ++decodes;
    int iw = 0, ih = 0, n = 0;
    unsigned char* px = stbi_load(source.c_str(), &iw, &ih, &n, 4);
    // Pixel indexing relies on w and h from the header read at load time, so a file that has since
    // changed size is rejected.
    if (!px || iw != w || ih != h) {
        const char* why = px ? "it changed size since it was loaded" : stbi_failure_reason();
        if (px) stbi_image_free(px);
        Log::Error("Texture2D: cannot read picture '" + source + "': " + (why ? why : "unknown format"));
        unreadable = true;
        return false;
    }
    // The decoder was asked for four channels, so each pixel takes 4 bytes whatever the file
    // holds.
    data.assign(px, px + size_t(iw) * size_t(ih) * 4);
    stbi_image_free(px);
    return true;
}

void Texture2D::OwnPixels() {
    // Must run before source is cleared, because decoding needs the path.
    if (!source.empty()) pixels();
    source.clear();
}

// Negative sizes become 0, and the new pixels are all zero, which is transparent black.
void Texture2D::Reinitialize(int width, int height) {
    w = std::max(0, width);
    h = std::max(0, height);
    data.assign(size_t(w) * size_t(h) * 4, 0);
    source.clear();
    unreadable = false;
    ++ver;
}

Color Texture2D::GetPixel(int x, int y) const {
    // Besides testing for emptiness, pixels() fills data before it is indexed below.
    if (x < 0 || y < 0 || x >= w || y >= h || pixels().empty()) return Color::Clear();
    // y counts from the bottom while rows are stored from the top. In a 4x3 picture, (1, 0) is at
    // ((3 - 1 - 0) * 4 + 1) * 4 = byte 36.
    const uint8_t* p = &data[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    OwnPixels();
    if (data.empty()) return;  // the file no longer decodes (logged)
    uint8_t* p = &data[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

// Expects tightly packed RGBA, top row first. A size mismatch is logged and leaves the texture as
// it was.
void Texture2D::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        Log::Error("Texture2D '" + name + "': pixel data does not match " + std::to_string(width) + "x" +
                   std::to_string(height));
        return;
    }
    w = width;
    h = height;
    data = std::move(rgba);
    source.clear();
    unreadable = false;
    ++ver;
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& encoded) {
    int iw = 0, ih = 0, n = 0;
    // Checks the header first, so an oversized picture is refused before memory for its pixels is
    // allocated.
    if (stbi_info_from_memory(encoded.data(), int(encoded.size()), &iw, &ih, &n) && TooLarge(iw, ih)) {
        Log::Error("Texture2D '" + name + "': " + SizeText(iw, ih));
        return false;
    }
    unsigned char* px = stbi_load_from_memory(encoded.data(), int(encoded.size()), &iw, &ih, &n, 4);
    if (!px) return false;
    SetPixels(iw, ih, std::vector<uint8_t>(px, px + size_t(iw) * size_t(ih) * 4));
    stbi_image_free(px);
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (!IsValid() || pixels().empty()) return out;
    // The PNG writer may deliver its output in pieces, so each call appends to the vector passed
    // as ctx.
    auto write = [](void* ctx, void* bytes, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* b = static_cast<uint8_t*>(bytes);
        v->insert(v->end(), b, b + size);
    };
    stbi_write_png_to_func(write, &out, w, h, 4, data.data(), w * 4);
    return out;
}

// Callers asking for the same path string get the same object while anyone holds it, so an edit to
// it is seen by all of them.
std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& filePath) {
    auto& cache = Cache();
    if (auto it = cache.find(filePath); it != cache.end()) {
        if (auto live = it->second.lock()) return live;
    }
    std::error_code ec;
    // The error_code overload reports a failed lookup as "not a file" instead of throwing.
    if (!std::filesystem::is_regular_file(filePath, ec)) {
        Log::Error("Texture2D: picture file '" + filePath + "' not found");
        return nullptr;
    }
    int iw = 0, ih = 0, n = 0;
    if (!stbi_info(filePath.c_str(), &iw, &ih, &n) || iw <= 0 || ih <= 0) {
        const char* why = stbi_failure_reason();
        Log::Error("Texture2D: cannot read picture '" + filePath + "': " + (why ? why : "unknown format"));
        return nullptr;
    }
    if (TooLarge(iw, ih)) {
        Log::Error("Texture2D: picture '" + filePath + "' " + SizeText(iw, ih));
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>();
    tex->w = iw;
    tex->h = ih;
    tex->source = filePath;
    ++tex->ver;
    std::filesystem::path p(filePath);
    tex->name = p.stem().string();
    cache[filePath] = tex;
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& assetPath) {
    std::filesystem::path p(assetPath);
    // Pictures named by data stay inside the assets folder.
    std::string why;
    auto inside = PathInsideRoot(RootFolder().empty() ? "." : RootFolder(), assetPath, &why);
    if (!inside) {
        Log::Error("Texture2D: picture refused: " + why);
        return nullptr;
    }
    auto tex = LoadFile(inside->string());
    // A cached texture keeps the asset path it was first given. The extension is dropped, so
    // "ui/icon.png" becomes "ui/icon".
    if (tex && tex->path.empty()) tex->path = p.replace_extension().generic_string();
    return tex;
}

void Texture2D::SetAssetRoot(const std::string& folder) { RootFolder() = folder; }
const std::string& Texture2D::AssetRoot() { return RootFolder(); }
// Live textures stay with their owners, but the next load of the same file creates a separate
// object.
void Texture2D::ClearCache() { Cache().clear(); }

}  // namespace engine
