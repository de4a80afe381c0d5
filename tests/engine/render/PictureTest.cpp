/*
 * Checks the Picture type through a PNG save and load, a vertical flip, the error paths and a
 * tolerant pixel comparison. Pixels are four bytes each in RGBA order, row by row from the top
 * left, and the tests index that array directly.
 */
#include "engine/render/Picture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

Picture Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    Picture img{w, h, {}};
    for (int i = 0; i < w * h; ++i) img.pixels.insert(img.pixels.end(), {r, g, b, 255});
    return img;
}

TEST(PictureTest, PngRoundTripAndFlip) {
    Picture img = Solid(3, 2, 10, 20, 30);
    img.pixels[0] = 200;  // top-left red
    auto path = std::filesystem::temp_directory_path() / "vantor_image_test.png";
    ASSERT_TRUE(img.SavePng(path.string()));
    Picture back = Picture::LoadFile(path.string());
    // Removed before the checks, so a failing ASSERT leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(back.width, 3);
    EXPECT_EQ(back.pixels, img.pixels);
    back.FlipVertically();
    // With two rows, the marked pixel moves from row 0 to row 1.
    EXPECT_EQ(back.At(0, 1)[0], 200);
    EXPECT_EQ(back.At(0, 0)[0], 10);
}

TEST(PictureTest, MissingOrEmptyPicturesAreErrorsNamingTheFile) {
    LogCapture log;
    std::string error;
    EXPECT_TRUE(Picture::LoadFile("/nonexistent/ref.png", &error).empty());
    EXPECT_NE(error.find("/nonexistent/ref.png"), std::string::npos);
    EXPECT_FALSE(Picture{}.SavePng("/tmp/never.png"));
    EXPECT_TRUE(log.Contains("/tmp/never.png"));
}

TEST(PictureTest, CompareCountsPixelsBeyondTheTolerance) {
    Picture a = Solid(4, 4, 100, 100, 100);
    Picture b = a;
    b.pixels[1] = 103;  // within 3
    // Byte 22 is the blue of pixel 5, at column 1 of row 1. Its difference of 20 exceeds the
    // tolerance of 3, while the difference of exactly 3 above does not count.
    b.pixels[4 * 5 + 2] = 120;
    PictureDiff d = ComparePictures(a, b, 3);
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(d.maxChannelDelta, 20);
    EXPECT_EQ(d.pixelsOver, 1);
    EXPECT_FALSE(ComparePictures(a, Solid(4, 5, 0, 0, 0), 3).sameSize);
}

}  // namespace
}  // namespace engine
