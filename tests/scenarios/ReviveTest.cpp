// Level 2 with the shipped data and a recording ad network: a death opens the revive page
// with its countdown of 5; a video closed early lets the countdown run on from where it
// stood, a watched one revives the spy and the level goes on; a second death left alone
// counts down to 0 and fails the level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/Attributes/Health.h"
#include "game/Control/PlayerController.h"
#include "game/Core/GameStart.h"
#include "GameWorld.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/UIManager.h"
#include "game/Services/ShowRewardedVideoScript.h"
#include "game/UI/Countdown.h"
#include "game/UI/ReviveUI.h"
#include "game/VantorGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataFiles.h"
#include "engine/services/RecordingProviders.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using VantorGame::Managers::UIManager;

// Plays one run of level 2 through two deaths, driving the ad outcome by hand instead of showing a
// video. The fixture installs the recording ad provider, loads the level and picks up the spy, the
// game flow and the interface; the test then alternates between causing an event, stepping the
// world and reading the page state, the countdown and the game-over value. Both deaths happen in
// the same world, so the second half depends on the first revive having succeeded.
const std::string kAssets = std::string(VANTOR_SOURCE_DIR) + "/assets";

class ReviveOnLevelTwo : public ::testing::Test {
protected:
    // Fatal assertions can't be used in a constructor, so the test body checks the pointers found
    // here before using them.
    ReviveOnLevelTwo() {
        auto a = std::make_unique<engine::RecordingAdsProvider>();
        // The raw pointer is taken before the move: Services owns the provider from then on, and
        // the test only borrows it to end videos.
        ads = a.get();
        engine::Services::SetAds(std::move(a));
        VantorGame::Services::ShowRewardedVideoScript::ResetPending();
        std::vector<engine::LoadError> errors;
        engine::LoadLayerTable(kAssets, errors);
        EXPECT_TRUE(VantorGame::Core::StartAtLevel(g.engine(), 2));
        for (int i = 0; i < 30 && g->RunningRoutineCount() > 0; ++i) g.Step();
        spy = g->FindObjectOfType<VantorGame::Control::PlayerController>();
        flow = VantorGame::Managers::GameManager::Instance();
        ui = UIManager::Instance();
        g.Step(2);
    }
    // Runs before the members are destroyed, so the world still exists here. After the reset the
    // borrowed ads pointer must not be used.
    ~ReviveOnLevelTwo() override {
        VantorGame::Services::ShowRewardedVideoScript::ResetPending();
        engine::Services::Reset();
    }
    std::string Seconds() const {
        return ui->transform()->Find("RevivePage/Card/Ring/Seconds")->gameObject()->GetComponent<engine::Text>()->text;
    }
    VantorGame::UI::Countdown& Clock() const { return *ui->reviveUI->countdown.Get(); }
    // The page state is read straight after this call with no step between, so the death has to
    // reach the interface synchronously.
    void Die() { spy->health->TakeDamage(nullptr, 100000); }

    engine::testing::GameWorld g{VantorGame::RegisterAll, kAssets};
    engine::RecordingAdsProvider* ads = nullptr;
    VantorGame::Control::PlayerController* spy = nullptr;
    VantorGame::Managers::GameManager* flow = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(ReviveOnLevelTwo, ADeathOffersTheReviveAndItsCountdownDecides) {
    ASSERT_NE(spy, nullptr);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->fsm->CurrentState(), "主界面");
    ui->StartLevel();
    spy->StartMove();
    g.Step(20);

    Die();
    EXPECT_EQ(ui->fsm->CurrentState(), "复活界面");
    EXPECT_EQ(Seconds(), "5");
    g.world().StepSeconds(1.5f);
    // About 1.5 s in. Had the clock run on behind the video it would read about 3.5 after the next
    // 2 s; the 0.03 tolerance leaves room for a frame of 0.02 s.
    const float stood = Clock().tw->Elapsed();
    ui->reviveUI->btnRevive->Press();
    g.world().StepSeconds(2.0f);
    ads->CloseRewarded();
    EXPECT_NEAR(Clock().tw->Elapsed(), stood, 0.03f) << "the video closed early: the countdown resumes where it stood";
    EXPECT_EQ(ui->fsm->CurrentState(), "复活界面");

    ui->reviveUI->btnRevive->Press();
    ads->FinishRewarded();
    EXPECT_EQ(ui->fsm->CurrentState(), "游戏继续");
    g.world().StepSeconds(2.0f);  // the spy gets up
    EXPECT_FALSE(spy->isDeaded) << "the watched video revives the spy";
    EXPECT_EQ(flow->IsGameOver(), 0) << "and the level goes on";
    EXPECT_TRUE(ui->gamePage->gameObject()->activeSelf());

    g.Step(60);
    Die();
    EXPECT_EQ(ui->fsm->CurrentState(), "复活界面");
    EXPECT_EQ(Seconds(), "5") << "each showing starts from the full time";
    // 4.95 s and then 0.1 s more put the two checks on either side of the 5 s limit, at 4.95 and
    // 5.05.
    g.world().StepSeconds(4.95f);
    EXPECT_EQ(Seconds(), "0") << "just before it gives up";
    EXPECT_EQ(flow->IsGameOver(), 0);
    g.world().StepSeconds(0.1f);
    EXPECT_EQ(flow->IsGameOver(), 2) << "the time ran out: the level is failed";
    EXPECT_EQ(ui->fsm->CurrentState(), "关卡失败");
    EXPECT_TRUE(ui->levelFailPage->gameObject()->activeSelf());
}

}  // namespace
