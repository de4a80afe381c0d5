// The demo scene drawn offscreen must match the committed reference picture.
// VANTOR_UPDATE_REFERENCE=1 (tools/update_reference_pictures) rewrites the reference.
#include <filesystem>

#include "app/DemoScene.h"
#include "OffscreenApp.h"
#include "engine/render/Picture.h"

namespace vantor {
namespace {

using testing::OffscreenApp;

const std::string ReferencePath = std::string(VANTOR_SOURCE_DIR) + "/tests/app/reference/demo.png";
// Small differences are allowed (a driver's rounding); a moved object or a changed
// shade is far beyond this.
constexpr int Tolerance = 6;

class DemoPictureTest : public OffscreenApp {};

TEST_F(DemoPictureTest, MatchesTheReferencePicture) {
    ASSERT_TRUE(LoadDemoScene(world.engine()));
    Frames(30);
    engine::Picture shot = app.Capture();
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    const char* update = std::getenv("VANTOR_UPDATE_REFERENCE");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(shot.SavePng(ReferencePath));
        GTEST_SKIP() << "reference rewritten: " << ReferencePath;
    }
    std::string error;
    engine::Picture reference = engine::Picture::LoadFile(ReferencePath, &error);
    ASSERT_FALSE(reference.empty()) << error;
    engine::PictureDiff diff = engine::ComparePictures(shot, reference, Tolerance);
    if (diff.pixelsOver > 0) {
        auto actual = std::filesystem::temp_directory_path() / "vantor_demo_actual.png";
        shot.SavePng(actual.string());
        ADD_FAILURE() << diff.pixelsOver << " pixels differ by more than " << Tolerance << " (worst "
                      << diff.maxChannelDelta << ", mean " << diff.meanAbsDelta << "); this run's picture: "
                      << actual.string();
    }
    EXPECT_TRUE(diff.sameSize);
}

// The OpenGL ES shaders draw the same picture as the desktop ones.
class DemoPictureOnGlesTest : public OffscreenApp {
protected:
    void SetUp() override { Open(true); }
};

TEST_F(DemoPictureOnGlesTest, MatchesTheReferencePictureToo) {
    ASSERT_TRUE(app.isGles());
    ASSERT_TRUE(LoadDemoScene(world.engine()));
    Frames(30);
    engine::Picture shot = app.Capture();
    engine::Picture reference = engine::Picture::LoadFile(ReferencePath);
    ASSERT_FALSE(reference.empty());
    engine::PictureDiff diff = engine::ComparePictures(shot, reference, Tolerance);
    EXPECT_TRUE(diff.sameSize);
    EXPECT_EQ(diff.pixelsOver, 0) << "worst " << diff.maxChannelDelta << ", mean " << diff.meanAbsDelta;
}

}  // namespace
}  // namespace vantor
