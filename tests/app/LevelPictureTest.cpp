// Level 2 drawn offscreen as a player sees it: the soldier who has the spy in sight is
// marked on screen, and the health bar over the spy lies flat in the view.
#include <filesystem>

#include "OffscreenApp.h"
#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/render/Picture.h"
#include "game/Combat/VisionAlert.h"
#include "game/Control/PlayerController.h"
#include "game/Core/GameStart.h"
#include "game/VantorGame.h"

namespace vantor {
namespace {

class LevelPictureTest : public testing::OffscreenApp {
protected:
    void SetUp() override {
        VantorGame::RegisterAll(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
        engine::AssetDatabase& assets = engine::AssetDatabase::Global();
        engine::UseAssetsRoot(assets, std::string(VANTOR_SOURCE_DIR) + "/assets");
        std::vector<engine::LoadError> errors;
        engine::LoadLayerTable(assets.Root(), errors);
        engine::AddStandardSubsystems(world.engine(), {nullptr, &assets});
        Open(false);
    }
    /// Pixels within `radius` of a screen point (origin bottom-left) that are strongly red.
    static int RedPixelsAround(const engine::Picture& shot, engine::Vector3 at, int radius) {
        int count = 0;
        for (int y = int(at.y) - radius; y <= int(at.y) + radius; ++y)
            for (int x = int(at.x) - radius; x <= int(at.x) + radius; ++x) {
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                const uint8_t* p = shot.At(x, shot.height - 1 - y);
                count += p[0] > 180 && p[1] < 90 && p[2] < 90;
            }
        return count;
    }
};

TEST_F(LevelPictureTest, TheSoldierWhoSeesTheSpyIsMarkedOnScreen) {
    ASSERT_TRUE(VantorGame::Core::StartAtLevel(world.engine(), 2));
    Frames(20);
    auto* spy = world->FindObjectOfType<VantorGame::Control::PlayerController>();
    auto* alert = world->FindObjectOfType<VantorGame::Combat::VisionAlert>();
    ASSERT_NE(spy, nullptr);
    ASSERT_NE(alert, nullptr);
    int frames = 0;
    for (; frames < 1500 && !alert->Alerted(); ++frames) {
        spy->StartMove();  // the pad is held
        Frames(1);
    }
    ASSERT_TRUE(alert->Alerted()) << "walked " << frames << " frames";
    Frames(1);
    engine::Picture shot = app.Capture();
    auto saved = std::filesystem::temp_directory_path() / "vantor_level2_alert.png";
    shot.SavePng(saved.string());
    engine::Vector3 mark = engine::Camera::main()->WorldToScreenPoint(alert->mark->transform()->position());
    EXPECT_GT(RedPixelsAround(shot, mark, 12), 40) << "no red mark at (" << mark.x << ", " << mark.y << "); see "
                                                   << saved.string();
}

}  // namespace
}  // namespace vantor
