// The skin shop's icons are drawn from the models (app/SkinIcons.h): every shipped skin
// has one, and the committed picture is what the model draws today, so a changed model
// with a stale icon fails here (tools/render_skin_icons draws them anew).
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenApp.h"
#include "app/SkinIcons.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/VantorGame.h"
#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Resources.h"
#include "engine/ui/Sprite.h"

namespace vantor {
namespace {

using VantorGame::Inventories::SkinSuiteConfig;

class SkinIconsTest : public testing::OffscreenApp {
protected:
    void SetUp() override {
        VantorGame::RegisterAll(components, assetTypes);
        db = std::make_unique<engine::AssetDatabase>(std::string(VANTOR_SOURCE_DIR) + "/assets", &components,
                                                     &assetTypes);
        engine::UseAssetsRoot(*db, db->Root());
        db->MakeCurrent();
        std::vector<engine::LoadError> errors;
        engine::LoadLayerTable(db->Root(), errors);
        OffscreenApp::SetUp();
    }
    void TearDown() override {
        OffscreenApp::TearDown();
        engine::AssetDatabase::Global().MakeCurrent();
    }
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    std::unique_ptr<engine::AssetDatabase> db;
};

TEST_F(SkinIconsTest, EveryShippedSkinShowsTheIconItsModelDraws) {
    const auto skins = engine::Resources::LoadAll<SkinSuiteConfig>("Items/Skins");
    ASSERT_EQ(skins.size(), 20u);
    SkinIconStudio studio(world.engine(), app);
    std::string error;
    ASSERT_TRUE(studio.Open(error)) << error;
    for (const auto& skin : skins) {
        SCOPED_TRACE(skin->name);
        ASSERT_TRUE(skin->icon && skin->icon->texture) << "no icon sprite";
        std::string file = skin->name;
        std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        const std::string path = std::string(VANTOR_SOURCE_DIR) + "/assets/ui/skins/" + file + ".png";
        engine::Picture committed = engine::Picture::LoadFile(path, &error);
        ASSERT_FALSE(committed.empty()) << error;

        engine::Picture drawn = studio.Shoot(skin, error);
        ASSERT_FALSE(drawn.empty()) << error;
        const engine::PictureDiff diff = engine::ComparePictures(drawn, committed, 8);
        ASSERT_TRUE(diff.sameSize);
        EXPECT_LT(diff.pixelsOver, drawn.width * drawn.height / 200)
            << path << " is not what the model draws now: run tools/render_skin_icons";

        // Transparent around the model, and the model well inside the square.
        int opaque = 0;
        for (size_t i = 3; i < drawn.pixels.size(); i += 4) opaque += drawn.pixels[i] > 128;
        const int all = drawn.width * drawn.height;
        EXPECT_GT(opaque, all / 8) << "the model fills too little of the icon";
        EXPECT_LT(opaque, all * 2 / 3) << "the background is not transparent";
        EXPECT_EQ(drawn.At(0, 0)[3], 0);
        EXPECT_EQ(drawn.At(drawn.width - 1, 0)[3], 0);

        // A white suit keeps its shading: hardly any of the model is washed out to flat white.
        int solid = 0, flat = 0;
        for (size_t i = 0; i < drawn.pixels.size(); i += 4) {
            if (drawn.pixels[i + 3] < 250) continue;
            ++solid;
            flat += std::min({drawn.pixels[i], drawn.pixels[i + 1], drawn.pixels[i + 2]}) >= 250;
        }
        EXPECT_LT(flat, solid / 33) << "overexposed: " << flat << " of " << solid << " pixels are flat white";
    }
}

TEST(SkinIconExposure, ShadowsAsAtFullLightHighlightsStillShadeHuesStay) {
    constexpr float kExposure = 0.55f;
    auto restored = [&](std::vector<uint8_t> rgb) {
        engine::Picture p;
        p.width = int(rgb.size() / 3);
        p.height = 1;
        for (size_t i = 0; i < rgb.size(); i += 3) p.pixels.insert(p.pixels.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
        RestoreExposure(p, kExposure);
        std::vector<int> out;
        for (size_t i = 0; i < p.pixels.size(); i += 4) out.insert(out.end(), {p.pixels[i], p.pixels[i + 1], p.pixels[i + 2]});
        EXPECT_EQ(p.pixels[3], 255) << "alpha is left alone";
        return out;
    };
    // Black and full white are fixed points; a dark grey comes out as at full light.
    EXPECT_EQ(restored({0, 0, 0, 255, 255, 255}), (std::vector<int>{0, 0, 0, 255, 255, 255}));
    const int dark = restored({20, 20, 20})[0];
    EXPECT_NEAR(dark, 20 / kExposure, 2);
    // Two bright whites that full light would both have clipped (drawn at 0.75 and 0.9,
    // that is 1.36 and 1.64 at full light) stay apart and below white.
    const auto whites = restored({191, 191, 191, 230, 230, 230});
    EXPECT_LT(whites[0], whites[3] - 4);
    EXPECT_LT(whites[3], 255);
    EXPECT_GT(whites[0], 230);
    // A colour is brightened as a whole: its channels keep their ratios.
    const auto orange = restored({140, 70, 28});
    EXPECT_NEAR(double(orange[1]) / orange[0], 0.5, 0.01);
    EXPECT_NEAR(double(orange[2]) / orange[0], 0.2, 0.01);
    EXPECT_GT(orange[0], 140 * 1.3);
}

TEST(SkinIconDownsample, AveragesBlocksWithoutDarkeningTheEdges) {
    struct Case {
        const char* what;
        std::vector<uint8_t> block;  // 2 × 2 RGBA
        std::vector<uint8_t> want;   // one RGBA pixel
    } cases[] = {
        {"one opaque red of four", {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {255, 0, 0, 64}},
        {"all clear", std::vector<uint8_t>(16, 0), {0, 0, 0, 0}},
        {"half red half blue, opaque", {255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255},
         {128, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        engine::Picture big;
        big.width = big.height = 2;
        big.pixels = c.block;
        engine::Picture small = Downsample(big, 2);
        ASSERT_EQ(small.width, 1) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(small.pixels.begin(), small.pixels.end()), c.want) << c.what;
    }
}

}  // namespace
}  // namespace vantor
