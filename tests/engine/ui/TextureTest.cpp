#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "World.h"
#include "engine/core/AssetRegistry.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/UiRegistration.h"

namespace engine::testing {
namespace {

class TextureTest : public ::testing::Test {
protected:
    TextureTest() {
        Texture2D::ClearCache();
        Texture2D::SetAssetRoot(std::string(VANTOR_SOURCE_DIR) + "/tests/engine/ui");
    }
    ~TextureTest() override {
        Texture2D::SetAssetRoot("assets");
        Texture2D::ClearCache();
    }
    World world;
};

TEST_F(TextureTest, PngLoadsWithSizePixelsAndOrientation) {
    auto tex = Texture2D::Load("files/corners.png");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 4);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->name, "corners");
    EXPECT_EQ(tex->path, "files/corners");
    ASSERT_EQ(tex->pixels().size(), 32u);
    // Row 0 of the data is the picture's top row; GetPixel counts y from the bottom.
    EXPECT_EQ(tex->pixels()[0], 255);
    EXPECT_EQ(tex->GetPixel(0, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(tex->GetPixel(3, 0), Color(1, 1, 0, 1));
    EXPECT_EQ(tex->GetPixel(1, 0).a, 0);
    EXPECT_EQ(Texture2D::Load("files/corners.png"), tex);  // shared

    auto sprite = Sprite::LoadPng("files/corners.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, tex);
    EXPECT_EQ(sprite->size(), Vector2(4, 2));
    EXPECT_EQ(sprite->uvRect(), Rect(0, 0, 1, 1));
}

TEST_F(TextureTest, MissingOrBrokenPicturesGiveNullAndNameThePath) {
    struct Case {
        const char* file;
        const char* fragment;
    } cases[] = {{"files/nothing.png", "files/nothing.png' not found"},
                 {"files/broken.png", "cannot read picture"},
                 // 16000 x 16000 in its header: refused before 1 GB of pixels is decoded.
                 {"files/huge.png", "is 16000x16000 pixels; pictures may be at most 8192 on a side"}};
    for (auto& c : cases) {
        world.log().Clear();
        EXPECT_FALSE(Texture2D::Load(c.file)) << c.file;
        EXPECT_FALSE(Sprite::LoadPng(c.file)) << c.file;
        ASSERT_FALSE(world.log().Errors().empty());
        EXPECT_NE(world.log().Errors().front().find(c.fragment), std::string::npos) << world.log().Errors().front();
        EXPECT_NE(world.log().Errors().front().find(c.file), std::string::npos);
    }
}

TEST_F(TextureTest, SpriteAssetLoadsItsRegionAndReportsAMissingTexture) {
    AssetRegistry registry;
    RegisterUiAssets(registry);
    auto asset = registry.Create("Sprite");
    auto* sprite = dynamic_cast<Sprite*>(asset.get());
    ASSERT_TRUE(sprite);
    sprite->path = "ui/corner";
    sprite->texturePath = "files/corners.png";
    sprite->rect = Rect(2, 0, 2, 1);
    sprite->OnLoaded();
    ASSERT_TRUE(sprite->texture);
    EXPECT_EQ(sprite->uvRect(), Rect(0.5f, 0, 0.5f, 0.5f));

    auto missing = std::dynamic_pointer_cast<Sprite>(registry.Create("Sprite"));
    missing->path = "ui/gone";
    missing->texturePath = "files/gone.png";
    missing->OnLoaded();
    EXPECT_FALSE(missing->texture);
    EXPECT_TRUE(world.log().Contains("Sprite 'ui/gone': texture 'files/gone.png'"));

    auto picture = LoadPictureAsset("files/corners.png", typeid(Texture2D));
    EXPECT_TRUE(std::dynamic_pointer_cast<Texture2D>(picture));
    EXPECT_TRUE(std::dynamic_pointer_cast<Sprite>(LoadPictureAsset("files/corners.png", typeid(Sprite))));
}

// A loaded picture holds only its size until its pixels are asked for, and lets them go
// again once drawn: the file gives the same bytes back. Edited pixels are never let go.
TEST_F(TextureTest, FilePixelsDecodeAtFirstUseAndComeBackAfterRelease) {
    auto tex = Texture2D::Load("files/corners.png");
    ASSERT_TRUE(tex);
    EXPECT_TRUE(tex->IsValid());
    EXPECT_FALSE(tex->HasPixelsInMemory());
    const uint64_t version = tex->version();
    const std::vector<uint8_t> first = tex->pixels();
    ASSERT_EQ(first.size(), 32u);
    tex->ReleasePixels();
    EXPECT_FALSE(tex->HasPixelsInMemory());
    EXPECT_EQ(tex->version(), version) << "releasing is not a change: nothing uploads again";
    EXPECT_EQ(tex->GetPixel(0, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(tex->pixels(), first);

    // A texture asset naming the file reads it itself rather than copying the shared pixels.
    Texture2D asset;
    asset.file = "files/corners.png";
    asset.OnLoaded();
    EXPECT_EQ(asset.width(), 4);
    EXPECT_FALSE(asset.HasPixelsInMemory());
    EXPECT_EQ(asset.pixels(), first);

    tex->SetPixel(0, 1, Color(0, 0, 1, 1));
    tex->ReleasePixels();
    EXPECT_TRUE(tex->HasPixelsInMemory());
    EXPECT_EQ(tex->GetPixel(0, 1), Color(0, 0, 1, 1)) << "an edit survives a release";
    EXPECT_EQ(tex->GetPixel(3, 0), Color(1, 1, 0, 1));
    Texture2D made(2, 2);
    made.ReleasePixels();
    EXPECT_EQ(made.pixels().size(), 16u);
}

// A file whose header reads but whose pixels do not (cut short) loads with its size; the
// first use names the file, and the texture is invalid from then on. Validation decodes
// every picture, so it finds such a file before a player does.
TEST_F(TextureTest, AFileThatStopsDecodingNamesItselfAtFirstUse) {
    testing::TempFolder folder;
    std::ifstream in(std::string(VANTOR_SOURCE_DIR) + "/tests/engine/ui/files/corners.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 40u);
    const std::string cut = (folder.path / "cut.png").string();
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 40);

    auto tex = Texture2D::LoadFile(cut);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 4);
    EXPECT_TRUE(world.log().Errors().empty());
    EXPECT_FALSE(tex->CheckDeferredData());
    ASSERT_EQ(world.log().Errors().size(), 1u);
    EXPECT_NE(world.log().Errors().front().find("cannot read picture '" + cut + "'"), std::string::npos)
        << world.log().Errors().front();
    EXPECT_FALSE(tex->IsValid());
    EXPECT_TRUE(tex->pixels().empty());
    EXPECT_EQ(tex->GetPixel(0, 0), Color::Clear());
    EXPECT_TRUE(tex->EncodeToPNG().empty());
    EXPECT_EQ(world.log().Errors().size(), 1u) << "said once";
    auto sprite = Sprite::Create(Texture2D::LoadFile((folder.path / "cut.png").string()));
    EXPECT_FALSE(sprite->CheckDeferredData());
}

TEST_F(TextureTest, PixelsEditedInCodeRoundTripThroughPng) {
    Texture2D tex(3, 2);
    uint64_t v0 = tex.version();
    tex.SetPixel(0, 0, Color(1, 0, 0, 1));
    tex.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
    tex.Apply();
    EXPECT_GT(tex.version(), v0);
    auto png = tex.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    Texture2D back;
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.pixels(), tex.pixels());
    EXPECT_FALSE(back.LoadImage({1, 2, 3}));
    EXPECT_EQ(back.width(), 3);  // unchanged by the failed decode
}

}  // namespace
}  // namespace engine::testing
