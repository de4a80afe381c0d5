/*
 * Checks the marker that UIManager puts over a target: where it sits, how its ring empties, and
 * when it goes away. Each test calls ShowAimIconAt and then steps the HUD's world, since
 * following, ageing and removal happen as frames pass.
 */
#include <gtest/gtest.h>

#include "game/Managers/UIManager.h"
#include "ShippedHud.h"
#include "game/UI/AimIcon.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

using VantorGame::Managers::UIManager;
using VantorGame::UI::AimIcon;

namespace {

// The UI manager with the shipped marker template over the shipped HUD, and a target.
// With no camera, world points are screen pixels, so the marker's place is easy to read.
class AimIconTest : public ::testing::Test {
protected:
    AimIconTest() {
        page = hud.Spawn("prefabs/ui/HUD");
        ui = hud.world().Create("UI")->AddComponent<UIManager>();
        ui->gamePage = engine::Ref<engine::Transform>(page->transform());
        ui->aimIconPrefab = hud.Template("prefabs/ui/AimIcon");
        target = hud.world().Create("Soldier");
        target->transform()->SetPosition({300, 500, 0});
        hud.Step();
    }
    // Looks the marker up afresh through the manager's reference, so it gives null once the marker
    // is gone instead of an old pointer.
    AimIcon* Marker() const { return ui->aimIconObj ? ui->aimIconObj->GetComponent<AimIcon>() : nullptr; }

    hudtest::ShippedHud hud;
    engine::GameObject* page = nullptr;
    UIManager* ui = nullptr;
    engine::GameObject* target = nullptr;
};

TEST_F(AimIconTest, FollowsItsTargetOneUnitUpAndRunsDownItsRing) {
    ui->ShowAimIconAt(target->transform());
    AimIcon* marker = Marker();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->transform()->parent(), page->transform());
    EXPECT_EQ(marker->transform()->position(), engine::Vector3(300, 501, 0));
    EXPECT_EQ(marker->cdIcon->fillAmount(), 1);

    hud.Step();  // its first frame
    target->transform()->SetPosition({400, 620, 0});
    hud.Step(5);
    EXPECT_EQ(marker->transform()->position(), engine::Vector3(400, 621, 0));
    // Frames last 0.02 s and the marker's first one does not age it, so five more make 0.1 s, half
    // of its 0.2 s life.
    EXPECT_NEAR(marker->cdIcon->fillAmount(), 0.5f, 1e-4);

    hud.Step(4);
    ASSERT_TRUE(Marker()) << "0.18 s old";
    hud.Step(2);
    EXPECT_FALSE(Marker()) << "gone after 0.2 s of game time";
}

TEST_F(AimIconTest, ANewMarkerReplacesTheOldOneAndAGoneTargetTakesItAway) {
    ui->ShowAimIconAt(target->transform());
    // A copy of the reference, because the manager's own will point to the second marker after the
    // next call.
    auto first = ui->aimIconObj;
    hud.Step();
    ui->ShowAimIconAt(target->transform());
    hud.Step();
    EXPECT_TRUE(first.IsGone());
    ASSERT_TRUE(Marker());
    EXPECT_EQ(page->GetComponentsInChildren<AimIcon>().size(), 1u);

    hud->Destroy(target);
    hud.Step();  // the target goes at the end of this frame
    // The marker outlasts its target by one frame and is taken away during the next.
    ASSERT_TRUE(Marker());
    hud.Step();
    EXPECT_FALSE(Marker());
}

TEST_F(AimIconTest, WithoutATemplateNothingIsShown) {
    ui->aimIconPrefab = nullptr;
    ui->ShowAimIconAt(target->transform());
    EXPECT_FALSE(ui->aimIconObj);
    // With the template back, the null target alone must keep the marker from showing.
    ui->aimIconPrefab = hud.Template("prefabs/ui/AimIcon");
    ui->ShowAimIconAt(nullptr);
    EXPECT_FALSE(ui->aimIconObj);
}

}  // namespace
