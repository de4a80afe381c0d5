#pragma once
// An RGBA8 picture in memory (screen captures, reference pictures), top row first.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, rows top to bottom

    bool empty() const { return width <= 0 || height <= 0; }
    /// Pointer to pixel (x, y) counted from the top-left.
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
    /// Reverses the row order (GL reads bottom row first).
    void FlipVertically();

    /// Writes a PNG; false (with a logged error naming the file) on failure.
    bool SavePng(const std::string& path) const;
    /// Reads a PNG or other stb-readable picture as RGBA; empty image on failure.
    static Picture LoadFile(const std::string& path, std::string* error = nullptr);
};

/// How far two pictures differ, channel by channel.
struct PictureDiff {
    bool sameSize = false;
    int maxChannelDelta = 0;
    /// Pixels with some channel off by more than the tolerance asked for.
    int64_t pixelsOver = 0;
    double meanAbsDelta = 0;
};
PictureDiff ComparePictures(const Picture& a, const Picture& b, int tolerance);

}  // namespace engine
