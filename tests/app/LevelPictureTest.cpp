// Level 2 drawn offscreen as a player sees it: the soldier who has the spy in sight is
// marked on screen, and the health bar over the spy lies flat in the view.
#include <filesystem>

#include "OffscreenApp.h"
#include "ShippedGame.h"
#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/render/Picture.h"
#include "engine/ui/Canvas.h"
#include "game/Attributes/Health.h"
#include "game/Combat/VisionAlert.h"
#include "game/Control/PlayerController.h"
#include "game/Core/GameStart.h"
#include "game/VantorGame.h"

namespace vantor {
namespace {

class LevelPictureTest : public testing::OffscreenApp {
protected:
    void SetUp() override {
        testing::UseShippedGame(world.engine());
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

// The death cinematic ends on the fallen spy: his whole body (head, hips and feet) lies in
// the middle part of the picture, seen from a few metres, not a shoe filling the screen.
TEST_F(LevelPictureTest, TheDeathCameraFramesTheFallenSpy) {
    ASSERT_TRUE(VantorGame::Core::StartAtLevel(world.engine(), 2));
    Frames(20);
    auto* spy = world->FindObjectOfType<VantorGame::Control::PlayerController>();
    ASSERT_NE(spy, nullptr);
    for (int i = 0; i < 40; ++i) {
        spy->StartMove();
        Frames(1);
    }
    spy->health->TakeDamage(nullptr, 1000);
    Frames(239);  // the cinematic's shots and the fall
    // The revive prompt covers the scene by now; the picture is about what lies behind it.
    for (auto* canvas : world->FindObjectsOfType<engine::Canvas>())
        if (canvas->renderMode == engine::Canvas::RenderMode::ScreenSpaceOverlay) canvas->gameObject()->SetActive(false);
    Frames(1);
    engine::Picture shot = app.Capture();
    auto saved = std::filesystem::temp_directory_path() / "vantor_level2_death.png";
    shot.SavePng(saved.string());
    engine::Camera* cam = engine::Camera::main();
    for (const char* bone : {"Hips", "Head", "LeftShin", "RightShin"}) {
        engine::Transform* t = spy->transform()->Find(std::string("Model/SkinSuite/") + bone);
        if (!t)
            for (auto* tf : spy->gameObject()->GetComponentsInChildren<engine::Transform>(true))
                if (tf->gameObject()->name == bone) t = tf;
        ASSERT_NE(t, nullptr) << bone;
        engine::Vector3 p = cam->WorldToScreenPoint(t->position());
        EXPECT_GT(p.x, 0.15f * shot.width) << bone << "; see " << saved.string();
        EXPECT_LT(p.x, 0.85f * shot.width) << bone;
        EXPECT_GT(p.y, 0.15f * shot.height) << bone;
        EXPECT_LT(p.y, 0.8f * shot.height) << bone;
        float distance = glm::length(t->position() - cam->transform()->position());
        EXPECT_GT(distance, 2.5f) << bone << ": not a close-up of one part";
        EXPECT_LT(distance, 12.0f) << bone << ": near enough to see him";
    }
}

}  // namespace
}  // namespace vantor
