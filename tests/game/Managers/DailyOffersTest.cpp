// The daily offers through the shipped interface: the day's first win opens the roulette
// in place of the card flop, the next main page opens the sign-in, the second win opens
// the share offer, and each queued offer shows once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestClock.h"
#include "engine/core/GameObject.h"
#include "engine/services/RecordingProviders.h"
#include "engine/services/Services.h"
#include "game/Inventories/Purse.h"
#include "game/Levels/LevelsManager.h"
#include "game/Levels/SimpleQuest.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/UIManager.h"
#include "game/Levels/AppVars.h"
#include "game/Services/IronManager.h"
#include "game/Services/ShowRewardedVideoScript.h"
#include "tests/game/UI/ShippedHud.h"

using namespace VantorGame;
using Managers::UIManager;

namespace {

class DailyOffers : public ::testing::Test {
protected:
    DailyOffers() : clock(8 * 3600) {
        clock.SetLocal(2026, 12, 23, 10, 0, 0);
        engine::Services::SetAds(std::make_unique<engine::RecordingAdsProvider>());
        hud->AddSubsystem<engine::ServicesSystem>();
        Services::ShowRewardedVideoScript::ResetPending();
        Services::IronManager::Instance()->Init();
        UIManager::CurrentLevelPlayCount = 1;
        auto* lm = hud.world().Create("LevelsManager")->AddComponent<Levels::LevelsManager>();
        lm->currentLevelIndex = 1;
        auto* flags = hud.world().Create("AppVars");
        vars = flags->AddComponent<Levels::AppVars>();
        quest = flags->AddComponent<Levels::SimpleQuest>();
        auto* spy = hud.world().Create("Player");
        spy->tag = "Player";
        spy->AddComponent<Inventories::Purse>();
        NewInterface();
    }
    ~DailyOffers() override {
        UIManager::CurrentLevelPlayCount = 1;
        Services::ShowRewardedVideoScript::ResetPending();
        engine::Services::Reset();
    }
    /// The game flow and the interface of the next level.
    void NewInterface() {
        if (ui) engine::Destroy(ui->gameObject());
        if (gm) engine::Destroy(gm->gameObject());
        hud.Step();
        gm = hud.Spawn("prefabs/GameFlow")->GetComponent<Managers::GameManager>();
        hud.Step();
        ui = hud.Spawn("prefabs/ui/UI")->GetComponent<UIManager>();
        hud.Step(2);
    }
    int Logged(const std::string& line) const {
        auto texts = hud.world().log().Texts();
        return int(std::count(texts.begin(), texts.end(), line));
    }
    bool Pending(const char* ref) const { return quest->GetQuestNodeByReference(ref) != nullptr; }
    /// Plays the level to a win from the main page.
    void Win() {
        ui->StartLevel();
        gm->OnGameWinHandler();
    }

    engine::testing::ScopedClock clock;
    hudtest::ShippedHud hud;
    Levels::AppVars* vars = nullptr;
    Levels::SimpleQuest* quest = nullptr;
    Managers::GameManager* gm = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(DailyOffers, TheFirstWinOpensTheRouletteAndTheNextMainPageTheSignIn) {
    Win();
    EXPECT_EQ(vars->WinLevelDayCount(), 1);
    EXPECT_EQ(Logged("显示摇奖"), 1) << "the roulette in place of the card flop";
    EXPECT_EQ(Logged("显示翻牌"), 0);
    EXPECT_FALSE(Pending(Levels::QuestRefs::kRoulette)) << "consumed";
    EXPECT_TRUE(vars->hasShowLottery) << "the main page's roulette button may show from now on";
    EXPECT_FALSE(vars->hasShowSignIn);
    EXPECT_TRUE(Pending(Levels::QuestRefs::kSignIn)) << "waiting for the main page";
    EXPECT_EQ(Logged("每日分享激活"), 0);

    NewInterface();
    EXPECT_EQ(Logged("每日签到激活"), 1);
    EXPECT_EQ(Logged("显示签到"), 1);
    EXPECT_FALSE(Pending(Levels::QuestRefs::kSignIn));
    EXPECT_TRUE(vars->hasShowSignIn);

    // The day's second win: the card flop, and the share offer once.
    Win();
    EXPECT_EQ(Logged("显示翻牌"), 1);
    EXPECT_EQ(Logged("每日分享激活"), 1);
    EXPECT_EQ(Logged("弹分享"), 1);
    EXPECT_FALSE(Pending(Levels::QuestRefs::kShare));

    NewInterface();
    EXPECT_EQ(Logged("显示签到"), 1) << "the sign-in shows once per queued node";
    Win();
    EXPECT_EQ(Logged("显示翻牌"), 2);
    EXPECT_EQ(Logged("弹分享"), 1) << "the third win offers nothing more";
}

TEST_F(DailyOffers, ALostLevelShowsAPendingShareOffer) {
    quest->AddQuestNode(Levels::QuestNode(Levels::QuestRefs::kShare));
    ui->StartLevel();
    gm->OnGameFailHandler();
    EXPECT_EQ(Logged("每日分享激活"), 1);
    EXPECT_FALSE(Pending(Levels::QuestRefs::kShare));
    EXPECT_EQ(vars->WinLevelDayCount(), 0) << "a lost level is not counted";
}

}  // namespace
