/*
 * Loads, saves, flips and compares pictures held as tightly packed rows of four bytes per pixel.
 * Loading and saving go through the stb libraries; failures come back as an empty picture with an
 * optional message, or as false with a log entry.
 */
#include "engine/render/Picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

void Picture::FlipVertically() {
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. With height 5, rows 0 and 4 and then 1 and 3 change places,
    // and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &pixels[size_t(y) * row];
        uint8_t* b = &pixels[size_t(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

bool Picture::SavePng(const std::string& path) const {
    if (empty() || pixels.size() < size_t(width) * height * 4) {
        Log::Error("cannot write " + path + ": the picture is empty");
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        Log::Error("cannot write picture " + path);
        return false;
    }
    return true;
}

namespace {
constexpr int kMaxPictureSide = 8192;
}  // namespace

Picture Picture::LoadFile(const std::string& path, std::string* error) {
    Picture img;
    int channels = 0;
    // The same bound as textures: refuse before decoding what would not fit in memory.
    if (stbi_info(path.c_str(), &img.width, &img.height, &channels) &&
        (img.width > kMaxPictureSide || img.height > kMaxPictureSide)) {
        if (error)
            *error = path + ": " + std::to_string(img.width) + "x" + std::to_string(img.height) +
                     " pixels is larger than " + std::to_string(kMaxPictureSide) + " on a side";
        // Returns a new picture because stbi_info has already written the file's size into img.
        return {};
    }
    // The 4 makes stb convert the pixels to four channels whatever the file holds. When stbi_info
    // could not read the file, the failure is reported here.
    stbi_uc* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
    if (!data) {
        if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        return {};
    }
    img.pixels.assign(data, data + size_t(img.width) * img.height * 4);
    // The decoded buffer belongs to stb and must be released with its own function, after the
    // copy.
    stbi_image_free(data);
    return img;
}

// Pictures of different sizes, and two empty ones, give sameSize false and no measurements.
PictureDiff ComparePictures(const Picture& a, const Picture& b, int tolerance) {
    PictureDiff d;
    d.sameSize = a.width == b.width && a.height == b.height && !a.empty();
    if (!d.sameSize) return d;
    // A 64-bit sum is needed: 8192 x 8192 pixels could add up to about 68 billion.
    int64_t total = 0;
    const size_t n = size_t(a.width) * a.height;
    for (size_t i = 0; i < n; ++i) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            int delta = std::abs(int(a.pixels[i * 4 + c]) - int(b.pixels[i * 4 + c]));
            worst = std::max(worst, delta);
            total += delta;
        }
        d.maxChannelDelta = std::max(d.maxChannelDelta, worst);
        // A pixel counts once, by its worst channel: deltas 3, 0, 9, 0 with tolerance 5 add one
        // here and 12 to the total.
        if (worst > tolerance) ++d.pixelsOver;
    }
    d.meanAbsDelta = double(total) / double(n * 4);
    return d;
}

}  // namespace engine
