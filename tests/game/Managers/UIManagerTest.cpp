// The shipped interface (prefabs/ui/UI) over a small level: the page machine's entries
// and their pop-ups, the branch page, the boss alert, the weapon offer of the failed
// page, the revive page with its countdown and video, the screen texts, and the page
// autopilot.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Localization/LocalizationManager.h"
#include "game/Inventories/Equipment.h"
#include "game/Inventories/Inventory.h"
#include "game/Inventories/Purse.h"
#include "game/Inventories/WeaponConfig.h"
#include "game/Levels/LevelsManager.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/PageAutopilot.h"
#include "game/Managers/UIManager.h"
#include "game/Services/IronManager.h"
#include "game/Services/ShowRewardedVideoScript.h"
#include "game/Inventories/SkinSuite.h"
#include "game/UI/AvatarUI.h"
#include "game/UI/CaptureScreens.h"
#include "game/UI/PlanManager.h"
#include "game/UI/UIEnterExtend.h"
#include "game/UI/Countdown.h"
#include "game/UI/ReviveUI.h"
#include "game/UI/SkinPage.h"
#include "game/Effects/FlyToPlayerPickup2.h"
#include "game/Effects/UICurrencyCollect.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Pickups/Pickup.h"
#include "game/Rewards/Flop.h"
#include "game/Rewards/Roulette.h"
#include "tests/game/UI/ShippedHud.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/platform/Input.h"
#include "engine/services/RecordingProviders.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"

using namespace VantorGame;
using Managers::UIManager;

namespace {

// Fixture for every test below. The constructor swaps in an ads provider the test answers by hand,
// Build sets up a level with its game flow, player and interface, and the helpers read the
// interface through its state machine, widget paths and log. A test acts by calling the interface
// or pressing buttons, lets time pass through hud, and then looks again.
class Interface : public ::testing::Test {
protected:
    // Members are built before this body runs, so hud is ready to use here. The raw ads pointer
    // has to be taken before the move, which leaves the local unique_ptr empty. The play count and
    // the pending video are static and outlive a test, so both are put back to their starting
    // values. A count of 1 stands for a fresh run.
    Interface() {
        auto a = std::make_unique<engine::RecordingAdsProvider>();
        ads = a.get();
        engine::Services::SetAds(std::move(a));
        hud->AddSubsystem<engine::ServicesSystem>();
        Services::ShowRewardedVideoScript::ResetPending();
        Services::IronManager::Instance()->Init();
        UIManager::CurrentLevelPlayCount = 1;
    }
    // The static state is put back for whichever test runs next. This body runs before hud is
    // destroyed, so the services are reset while the world still exists, and ads must not be used
    // afterwards.
    ~Interface() override {
        UIManager::CurrentLevelPlayCount = 1;
        Services::ShowRewardedVideoScript::ResetPending();
        engine::Services::Reset();
    }

    /// The game flow, a spy with an inventory and a purse, and the interface, at a level.
    void Build(int level = 1) {
        // The level index is set before the game flow and the interface are spawned, so both find
        // the right level from their first frame. Build(5), for example, gives a boss level.
        auto* lm = hud.world().Create("LevelsManager")->AddComponent<Levels::LevelsManager>();
        lm->currentLevelIndex = level;
        hud->BeginBatch();
        gm = hud.Spawn("prefabs/GameFlow")->GetComponent<Managers::GameManager>();
        spy = hud.world().Create("Player");
        spy->tag = "Player";
        inventory = spy->AddComponent<Inventories::Inventory>();
        equipment = spy->AddComponent<Inventories::Equipment>();
        purse = spy->AddComponent<Inventories::Purse>();
        stage = hud.Spawn("prefabs/ui/WeaponStage");
        hud->EndBatch();
        // The interface comes last because NewInterface takes the stage's transform and steps the
        // world, so the stage, the player and the game flow must exist by now.
        NewInterface();
    }
    /// A fresh interface, as the next level brings.
    void NewInterface() {
        // On the first call there is no old interface to remove. Later the step lets the old one
        // go before its successor is spawned. The game flow, player, stage and log stay as they
        // are, so Logged counts across interfaces, while listeners and pointers into the old
        // interface are lost and have to be fetched again.
        if (ui) engine::Destroy(ui->gameObject());
        hud.Step();
        ui = hud.Spawn("prefabs/ui/UI")->GetComponent<UIManager>();
        // Set before the two steps below, so the new interface already has its stage when its
        // first frames run.
        ui->avatarStage = engine::Ref<engine::Transform>(stage->transform());
        hud.Step(2);
    }
    std::string State() const { return ui->fsm->CurrentState(); }
    // Reads the whole chain of parents, so a page under a switched-off holder counts as hidden. A
    // path that finds nothing also gives false, so a mistyped path would satisfy an EXPECT_FALSE.
    bool Shown(const char* path) const {
        engine::Transform* t = ui->transform()->Find(path);
        return t && t->gameObject()->activeInHierarchy();
    }
    // Counts exact, whole lines since the log was last cleared. A line that merely contains the
    // text is not counted.
    int Logged(const std::string& line) const {
        auto texts = hud.world().log().Texts();
        return int(std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t == line; }));
    }
    // The path must lead to an object that carries a Text itself. There is no null check, so a
    // wrong path crashes instead of failing an expectation.
    std::string Text(const char* path) const {
        return ui->transform()->Find(path)->gameObject()->GetComponent<engine::Text>()->text;
    }
    // Takes bare names such as "Pistol 2", loads "Items/Pistol 2" and adds one of each in the
    // order given. It goes to the inventory and does not ask for the weapon to be equipped.
    void Hold(const std::vector<std::string>& pistols) {
        for (auto& name : pistols)
            inventory->AddToFirstEmptySlot(engine::Resources::Load<Inventories::WeaponConfig>("Items/" + name), 1);
    }
    UI::ReviveUI& Revive() const { return *ui->reviveUI.Get(); }
    // A failed ASSERT leaves this helper but not the test that called it, so the test runs on
    // after a wrong path. The object found must carry a Button.
    void Press(const char* path) const {
        engine::Transform* t = ui->transform()->Find(path);
        ASSERT_TRUE(t) << path;
        t->gameObject()->GetComponent<engine::Button>()->Press();
    }

    // Declared first, so it is built before the other members and destroyed after them. The
    // pointers below own nothing: they point to objects in this world, and some tests replace gm,
    // inventory and ui halfway through.
    hudtest::ShippedHud hud;
    engine::RecordingAdsProvider* ads = nullptr;
    Managers::GameManager* gm = nullptr;
    Inventories::Inventory* inventory = nullptr;
    Inventories::Equipment* equipment = nullptr;
    Inventories::Purse* purse = nullptr;
    engine::GameObject* stage = nullptr;
    engine::GameObject* spy = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(Interface, TheFirstLevelOfARunGoesStraightToPlayAndLaterLevelsOfferTheirPopUps) {
    Build();
    EXPECT_EQ(State(), "主界面");
    EXPECT_TRUE(Shown("MainPage"));
    EXPECT_TRUE(Shown("Balance"));
    EXPECT_FALSE(Shown("HUD"));
    EXPECT_EQ(Logged("抽宝箱"), 0) << "no reward box on the first main page of a run";
    ui->StartLevel();
    EXPECT_EQ(State(), "关卡开始");
    EXPECT_EQ(Logged("显示皮肤界面"), 0) << "and no skin offer before its first level";
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_FALSE(Shown("MainPage"));

    gm->OnGameWinHandler();
    EXPECT_EQ(State(), "关卡胜利");
    // The count is static, so this 0 survives the interface that set it. The next interface reads
    // it when it enters the main page and takes itself to be back from a level.
    EXPECT_EQ(UIManager::CurrentLevelPlayCount, 0);
    EXPECT_TRUE(Shown("LevelWinPage"));

    // The next level's interface: the level end has been counted.
    NewInterface();
    EXPECT_EQ(State(), "主界面");
    EXPECT_EQ(Logged("从关卡失败/成功退出到界面。"), 1);
    EXPECT_EQ(Logged("抽宝箱"), 1);
    // The event goes straight to the page machine. The earlier start with a count of 1 skipped the
    // offer; with the count at 0 the same state opens it and holds the HUD back until it is
    // answered.
    ui->fsm->Fire("LevelStart");
    EXPECT_EQ(Logged("显示皮肤界面"), 1) << "a later level start offers a skin first";
    EXPECT_TRUE(Shown("Popups/OfferPopup"));
    EXPECT_FALSE(Shown("HUD")) << "play waits for the answer";
    Press("Popups/OfferPopup/Card/ButtonBack");
    EXPECT_TRUE(Shown("HUD")) << "declined: play goes on";
}

// The offer before a level: the first shop entry from position 9 on that is neither owned
// nor offered before, shown live on the preview; the game waits for the answer.
TEST_F(Interface, TheSkinOfferShowsEachSkinOnceAndAVideoGrantsAndWearsIt) {
    // Has to come before Build: the interface enters its main page while Build runs, and the count
    // decides there whether the player is back from a level.
    UIManager::CurrentLevelPlayCount = 0;
    Build();
    UI::SkinPage* shop = ui->skinPage.Get();
    ASSERT_NE(shop, nullptr);
    // Entries 9, 10 and 11 are indexed below, so the shop needs at least twelve. An assertion
    // stops the test before it reads past the end.
    ASSERT_GE(shop->stockConfig.size(), 12u);
    inventory->AddToFirstEmptySlot(shop->stockConfig[9].item, 1);  // owned: never offered

    std::vector<bool> answers;
    // Each offer must add exactly one answer, so the length of the list shows whether an offer is
    // still open as well as what was chosen.
    auto record = [&](bool taken) { answers.push_back(taken); };
    ui->ShowSkinSuiteUI(record);
    EXPECT_TRUE(Shown("Popups/OfferPopup"));
    EXPECT_TRUE(gm->IsGamePause());
    EXPECT_EQ(ui->CurrentMusic(), "Audios/新角色");
    auto* picture = ui->transform()->Find("Popups/OfferPopup/Card/Frame/Picture")->gameObject()->GetComponent<engine::RawImage>();
    EXPECT_EQ(picture->renderTexture, "SkinPreview") << "the picture is the live preview";
    UI::AvatarUI* preview = shop->Preview();
    ASSERT_TRUE(preview && preview->CurrentSkinSuite());
    EXPECT_EQ(preview->CurrentSkinSuite()->gameObject()->name, "SkinSuite");
    EXPECT_TRUE(shop->stockConfig[10].HasRecommend) << "entry 10 is on offer and marked";
    EXPECT_FALSE(shop->stockConfig[11].HasRecommend);

    Press("Popups/OfferPopup/Card/ButtonBack");
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(gm->IsGamePause());
    EXPECT_FALSE(Shown("Popups/OfferPopup"));
    EXPECT_FALSE(inventory->HasItem(shop->stockConfig[10].item));
    EXPECT_EQ(Logged("拒绝"), 1);

    // The next offer is the next entry; a video that does not pay out leaves it open.
    ui->ShowSkinSuiteUI(record);
    // Entry 10 was declined, not bought, yet it is passed over: the mark set when it was shown is
    // enough. With 9 owned and 10 marked, 11 is the next in line.
    EXPECT_TRUE(shop->stockConfig[11].HasRecommend);
    Press("Popups/OfferPopup/Card/ButtonVideo");
    // CloseRewarded ends the video without paying and FinishRewarded ends it with the reward.
    // After the first the list still holds one answer, so the same offer can be tried again.
    ads->CloseRewarded();
    EXPECT_TRUE(Shown("Popups/OfferPopup"));
    EXPECT_EQ(answers.size(), 1u);
    Press("Popups/OfferPopup/Card/ButtonVideo");
    ads->FinishRewarded();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_FALSE(gm->IsGamePause());
    EXPECT_TRUE(inventory->HasItem(shop->stockConfig[11].item));
    EXPECT_EQ(equipment->GetItemInSlot(Inventories::EquipLocation::SkinSuit), shop->stockConfig[11].item);
    EXPECT_EQ(Logged("获得皮肤名称: " + shop->stockConfig[11].sName()), 1);

    // Every entry from 9 on owned or offered: the answer is "no" at once, nothing opens.
    for (size_t i = 12; i < shop->stockConfig.size(); ++i) shop->stockConfig[i].HasRecommend = true;
    // The search now finds nothing: 9 is owned, 10 and 11 were marked when they were offered, and
    // the loop marked 12 onwards. The callback still has to be called, or whoever waits to start
    // the level would wait for good.
    ui->ShowSkinSuiteUI(record);
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(Shown("Popups/OfferPopup"));
    EXPECT_FALSE(gm->IsGamePause());
}

TEST_F(Interface, MainShopMainAfterALevelEndShowsThePopUpsOnce) {
    // With a count of 0 the first main page already counts as a return from a level, so the reward
    // box is logged once during Build. The trip through the shop must leave that number at 1.
    UIManager::CurrentLevelPlayCount = 0;
    Build();
    EXPECT_EQ(Logged("抽宝箱"), 1);
    ui->OpenShopPage();
    EXPECT_EQ(State(), "游戏商店");
    EXPECT_FALSE(Shown("Balance")) << "the shop has its own balance";
    ui->OpenMainPage();
    EXPECT_EQ(State(), "主界面");
    EXPECT_EQ(Logged("抽宝箱"), 1) << "back from the shop is not back from a level";
    EXPECT_FALSE(ui->isExitFromGameOver);
}

TEST_F(Interface, TheSecondBranchButtonPassesOneAndTheHandGoesToAndFro) {
    Build();
    ui->StartLevel();
    std::vector<int32_t> chosen;
    // The two points lie at the same height and depth, three units either side of the middle, so
    // their buttons must land left and right on the screen in the order of the list.
    ui->ShowBranchPageAt([&](int32_t i) { chosen.push_back(i); }, {engine::Vector3(-3, 0, 8), engine::Vector3(3, 0, 8)});
    EXPECT_EQ(State(), "分支界面");
    auto buttons = ui->branchPage->gameObject()->GetComponentsInChildren<engine::Button>();
    ASSERT_EQ(buttons.size(), 2u);
    const engine::Vector3 a = buttons[0]->transform()->position(), b = buttons[1]->transform()->position();
    EXPECT_LT(a.x, b.x) << "each button over its own branch point";

    engine::Transform* hand = ui->BranchHand()->transform();
    EXPECT_NEAR(engine::math::Distance(hand->position(), a), 0, 1e-3) << "the hand starts at the first way";
    // The three checks fall at 1.5 s, 3 s and 5 s of the hand's running time. At 1.5 s it has
    // rested 1 s and covered half the way, at 3 s it stands at the second button, and at 5 s it is
    // back at the first.
    hud.world().StepSeconds(1.5f);  // rests 1 s, then halfway to the second
    EXPECT_NEAR(hand->position().x, (a.x + b.x) / 2, 1e-3);
    hud.world().StepSeconds(1.5f);
    EXPECT_NEAR(engine::math::Distance(hand->position(), b), 0, 1e-3);
    hud.world().StepSeconds(2.0f);  // glides back and starts over
    EXPECT_NEAR(engine::math::Distance(hand->position(), a), 0, 1e-3);

    // The second button passes index 1, counted from zero. The first is pressed before any frame
    // has passed, so it still exists, and the list must still hold the single choice.
    buttons[1]->Press();
    buttons[0]->Press();  // the same frame: the choice is already made
    EXPECT_EQ(chosen, (std::vector<int32_t>{1}));
    EXPECT_EQ(State(), "关卡开始");
    hud.Step();
    // Inactive buttons are included in the search, so an empty result means the buttons were
    // removed, not merely hidden. The step above gives the removal a frame to take effect.
    EXPECT_TRUE(ui->branchPage->gameObject()->GetComponentsInChildren<engine::Button>(true).empty());
    EXPECT_EQ(ui->BranchHand(), nullptr);
    EXPECT_FALSE(ui->isExitFromGameOver) << "back from the branch page is not back from a level";
}

TEST_F(Interface, ABossLevelPausesAndAlertsBeforePlay) {
    // Level 4 is the plain case; 5 and 10 bring the alert. The music is compared after the alert
    // has closed, so it is the track of the level itself.
    struct Case {
        int level;
        bool boss;
        const char* music;
    } cases[] = {{4, false, "Audios/游戏背景音效"}, {5, true, "Audios/游戏BOOS音效"}, {10, true, "Audios/游戏BOOS音效"}};
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The level is changed on the living manager, because StartGame reads it to choose between
        // the alert and the level start.
        Levels::LevelsManager::Instance()->currentLevelIndex = c.level;
        gm->StartGame();
        if (c.boss) {
            EXPECT_EQ(State(), "首领警报");
            EXPECT_TRUE(gm->IsGamePause());
            EXPECT_TRUE(Shown("BossAlertPage"));
            EXPECT_FALSE(Shown("HUD"));
            hud.Step(2);
            ui->transform()->Find("BossAlertPage")->gameObject()->GetComponent<engine::Button>()->Press();
        }
        EXPECT_EQ(State(), "关卡开始");
        EXPECT_FALSE(gm->IsGamePause()) << "the level start resumes play";
        EXPECT_FALSE(Shown("BossAlertPage"));
        EXPECT_EQ(ui->CurrentMusic(), c.music);
        // The next case plays a fresh level.
        engine::Destroy(gm->gameObject());
        // A started game flow cannot stand in for a fresh one, so it is destroyed and given a
        // frame to go before the next is spawned. The interface follows, so that it meets the new
        // game flow.
        hud.Step();
        gm = hud.Spawn("prefabs/GameFlow")->GetComponent<Managers::GameManager>();
        NewInterface();
    }
}

TEST_F(Interface, TheFailedPageOffersTheFirstPistolNotYetOwned) {
    // Each detail line gives the damage of the pistol before the offered one, then that of the
    // offer. Holding pistols 1 and 2 offers the third with 15 against 22. Holding 1 and 3 offers
    // the second with 10 against 15, so the comparison goes by the line of pistols and not by the
    // best one held.
    struct Case {
        std::vector<std::string> held;
        const char* offered;  // empty: none
        const char* level;
        const char* detail;
        const char* panel;
    } cases[] = {
        {{"Pistol 1"}, "Pistol 2", "2", "伤害：10    15", "新武器"},
        {{"Pistol 1", "Pistol 2"}, "Pistol 3", "3", "伤害：15    22", "新武器"},
        // A gap in the line: the first pistol missing is offered, against the one before it.
        {{"Pistol 1", "Pistol 3"}, "Pistol 2", "2", "伤害：10    15", "新武器"},
        {{"Pistol 1", "Pistol 2", "Pistol 3", "Pistol 4", "Pistol 5", "Pistol 6"}, "", "6", "已拥有", "已拥有"},
    };
    // The page's texts in Chinese, whatever the machine's locale.
    engine::Language::SetOverride("zh_CN");
    // The manager is dropped after the language is set, so the next one is created under Chinese.
    // Both come before Build, whose pages take their texts from it.
    Localization::LocalizationManager::ResetInstance();
    // A local destructor restores the language however the test ends, also when an ASSERT returns
    // early. Without it the tests that follow would run in Chinese.
    struct Restore {
        ~Restore() {
            engine::Language::SetOverride("");
            Localization::LocalizationManager::ResetInstance();
        }
    } restore;
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        // Each case needs an empty inventory, so the component is replaced, not emptied. The step
        // lets the old one go first; otherwise the player would carry two and a lookup could find
        // the wrong one.
        engine::Destroy(inventory);
        hud.Step();
        inventory = spy->AddComponent<Inventories::Inventory>();
        Hold(c.held);
        // An empty offered name marks the case in which every pistol is held. The expectations on
        // the log, the roulette and the video button all follow from this one flag.
        const bool all = std::string(c.offered).empty();
        EXPECT_EQ(ui->HasAllWeapon(), all);
        // The log keeps the lines of earlier cases, and Contains searches the whole of it, so it
        // is cleared before the level that is judged.
        hud.world().log().Clear();
        ui->StartLevel();
        gm->OnGameFailHandler();
        EXPECT_EQ(State(), "关卡失败");
        EXPECT_EQ(hud.world().log().Contains("显示摇奖"), all) << "owning every pistol sends the player to the roulette";
        EXPECT_EQ(Shown("Popups/Roulette"), all);
        if (all) {
            // The wheel leads on (its close reloads): the failed page with its retry stays
            // away, and still tells that every pistol is owned when it is filled.
            EXPECT_FALSE(Shown("LevelFailPage"));
            ui->UpdateFailPage();
        }
        EXPECT_TRUE(Shown("LevelFailPage"));
        EXPECT_EQ(ui->gunUISTM->CurrentState(), c.panel);
        EXPECT_EQ(Text("LevelFailPage/WeaponOffer/Frame/Badge/Level"), c.level);
        EXPECT_EQ(Text("LevelFailPage/WeaponOffer/Detail"), c.detail);
        EXPECT_EQ(ui->giftGunItem ? ui->giftGunItem->name : "", c.offered);
        EXPECT_EQ(Shown("LevelFailPage/TakeWeapon"), !all) << "the video button only when there is an offer";
        ASSERT_TRUE(ui->currentAvatarUI) << "a preview model either way";
        // The preview hangs under the stage, which is outside the interface and lives on when
        // NewInterface replaces the interface.
        EXPECT_EQ(ui->currentAvatarUI->transform()->parent(), stage->transform());
        engine::Destroy(gm->gameObject());
        hud.Step();
        gm = hud.Spawn("prefabs/GameFlow")->GetComponent<Managers::GameManager>();
        NewInterface();
    }
}

TEST_F(Interface, TheWeaponOfferGoesToThePlayerAfterItsVideo) {
    Build();
    Hold({"Pistol 1"});
    ui->StartLevel();
    gm->OnGameFailHandler();
    ASSERT_EQ(ui->giftGunItem->name, "Pistol 2");
    // The call only asks for the video. The pistol arrives when the provider reports a paid view,
    // so the close below gives nothing and the offer can be asked for again. The paid view both
    // adds the weapon and puts it in the hand.
    ui->AddGunItemToPlayer();
    ads->CloseRewarded();
    EXPECT_FALSE(inventory->HasItem(ui->giftGunItem)) << "no weapon for a video closed early";
    ui->AddGunItemToPlayer();
    ads->FinishRewarded();
    EXPECT_TRUE(inventory->HasItem(ui->giftGunItem));
    EXPECT_EQ(equipment->GetItemInSlot(Inventories::EquipLocation::Weapon), ui->giftGunItem);
}

TEST_F(Interface, TheReviveCountdownShowsFiveThenZeroAndGivesUp) {
    Build();
    int giveUps = 0, revives = 0;
    ui->OnGiveUp.AddListener([&] { ++giveUps; });
    ui->OnRevive.AddListener([&] { ++revives; });
    ui->StartLevel();
    ui->ShowReviveUI();
    EXPECT_EQ(State(), "复活界面");
    EXPECT_TRUE(Shown("RevivePage"));
    const char* seconds = "RevivePage/Card/Ring/Seconds";
    EXPECT_EQ(Text(seconds), "5");
    // The label drops the fraction: 5.0 s left shows 5 and 4.9 s shows 4. After 4.9 s in all, 0.1
    // s is left and it reads 0 although time has not run out. Giving up comes once the 5 s have
    // passed, checked here at 5.1 s.
    hud.world().StepSeconds(0.1f);
    EXPECT_EQ(Text(seconds), "4") << "4.9 s left read as whole seconds";
    hud.world().StepSeconds(4.8f);
    EXPECT_EQ(Text(seconds), "0");
    EXPECT_EQ(giveUps, 0);
    hud.world().StepSeconds(0.2f);
    EXPECT_EQ(giveUps, 1) << "the time ran out";
    EXPECT_EQ(revives, 0);
}

TEST_F(Interface, AVideoClosedEarlyLetsTheCountdownRunOnAndAPaidOneRevivesOnce) {
    Build();
    int giveUps = 0, revives = 0;
    ui->OnGiveUp.AddListener([&] { ++giveUps; });
    ui->OnRevive.AddListener([&] { ++revives; });
    ui->StartLevel();
    // The page is opened twice on the same interface on purpose. If each opening added another
    // listener, the second paid video would count two revives and the total would be 3, not 2.
    for (int death = 0; death < 2; ++death) {
        SCOPED_TRACE(death);
        ui->ShowReviveUI();
        auto* countdown = Revive().countdown.Get();
        hud.world().StepSeconds(2.0f);
        // The elapsed time is read just before the press, about 2 s in. Three seconds of video
        // must leave it there, and one second after the early close it should read about 3 s.
        const float left = countdown->tw->Elapsed();
        Revive().btnRevive->Press();
        hud.world().StepSeconds(3.0f);
        EXPECT_NEAR(countdown->tw->Elapsed(), left, 1e-4) << "the clock stands still while the video plays";
        ads->CloseRewarded();
        hud.world().StepSeconds(1.0f);
        EXPECT_NEAR(countdown->tw->Elapsed(), left + 1.0f, 0.05f) << "and runs on from where it stood";
        // Before the paid video the count equals the number of deaths already bought back: 0 in
        // the first round, 1 in the second. The early close must not add to it.
        EXPECT_EQ(revives, death);
        Revive().btnRevive->Press();
        ads->FinishRewarded();
        EXPECT_EQ(revives, death + 1) << "one revive per press, however often the page opened";
        EXPECT_EQ(giveUps, 0);
        // Takes the machine off the revive page, so that the next round's ShowReviveUI enters it
        // anew with a fresh countdown.
        ui->ResumeGame();
        EXPECT_EQ(State(), "游戏继续");
        EXPECT_FALSE(Shown("RevivePage"));
    }
}

TEST_F(Interface, BubblesGoAfterASecondAndAnUnknownStateHidesEveryPage) {
    Build();
    engine::GameObject* tip = ui->ShowBubbleTextAtCenter(ui->bubbleTipsPrefab, "小心！");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetComponentInChildren<engine::Text>()->text, "小心！");
    // The reference turns false once the object is destroyed, whereas the raw pointer would
    // dangle. The checks at 0.9 s and 1.1 s close in on the one-second life from both sides.
    engine::Ref<engine::GameObject> alive(tip);
    hud.world().StepSeconds(0.9f);
    EXPECT_TRUE(alive);
    hud.world().StepSeconds(0.2f);
    EXPECT_FALSE(alive) << "gone after 1.0 s";
    engine::GameObject* money = ui->ShowBubbleTextAt(ui->bubbleMoneyPrefab, engine::Vector3(0), " + 10");
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->transform()->parent(), ui->mainUI.Get());
    EXPECT_EQ(money->GetComponentInChildren<engine::Text>()->text, " + 10");

    // A state that no page belongs to is added to the living machine, with a transition whose "*"
    // source lets it leave from the main page. Entering it must switch off the pages that were on,
    // and not just leave the old ones standing.
    ui->fsm->states.push_back("别处");
    ui->fsm->transitions.push_back({"*", "Elsewhere", "别处"});
    ui->fsm->Fire("Elsewhere");
    for (const char* page : {"MainPage", "HUD", "Balance", "BranchPage", "RevivePage", "LevelFailPage"})
        EXPECT_FALSE(Shown(page)) << page;
}

TEST_F(Interface, ThePowerWeaponStartsTheLevelOnlyAfterItsVideo) {
    Build();
    auto* button = ui->transform()->Find("MainPage/PowerWeapon")->gameObject()->GetComponent<engine::Button>();
    button->Press();
    // The weapon and the start both hang on the paid view. After an early close the game is not
    // started and the button can be pressed again from the same page.
    ads->CloseRewarded();
    EXPECT_FALSE(gm->IsGameStart()) << "no video, no start";
    EXPECT_EQ(State(), "主界面");
    button->Press();
    ads->FinishRewarded();
    EXPECT_TRUE(gm->IsGameStart());
    EXPECT_EQ(State(), "关卡开始");
    auto weapon = equipment->GetItemInSlot(Inventories::EquipLocation::Weapon);
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon, ui->adWeaponConfig);
    EXPECT_EQ(weapon->name, "Pistol 6");
}

TEST_F(Interface, TheSpaceBarAloneAnswersEveryPage) {
    Build(5);
    // Advances one frame with the key held or released. BeginFrame comes before SetKey so that the
    // change counts as belonging to the new frame, and the step then lets the interface read it. A
    // full press takes two calls, down and up.
    auto space = [&](bool down) {
        engine::Input::BeginFrame();
        engine::Input::SetKey(engine::KeyCode::Space, down);
        hud.Step();
    };
    space(true);
    EXPECT_EQ(State(), "首领警报") << "the main page started the level";
    space(false);
    EXPECT_EQ(State(), "首领警报") << "the key that opened the alert does not close it";
    space(true);
    EXPECT_EQ(State(), "关卡开始");
    space(false);
    gm->OnGameWinHandler();
    // The won level's pop-up (the card flop, or the wheel on the day's first win) leads on:
    // the space bar turns the free card or spins, then presses its way out, once.
    int goneOn = 0;
    // Which pop-up appears depends on the day's first win, so all three ways out are watched and
    // share one counter.
    for (const char* way : {"Popups/Flop/Card/Next", "Popups/Roulette/Card/Close", "Popups/Roulette/Card/Tomorrow"})
        ui->transform()->Find(way)->gameObject()->GetComponent<engine::Button>()->onClick.AddListener([&] { ++goneOn; });
    // The key is down on even frames and up on odd ones, a fresh press every second frame. The
    // loop ends with the first way out, and 600 frames bound it in case none is ever pressed.
    for (int frame = 0; frame < 600 && goneOn == 0; ++frame) space(frame % 2 == 0);
    EXPECT_EQ(goneOn, 1);
    for (int frame = 0; frame < 20; ++frame) space(frame % 2 == 0);
    EXPECT_EQ(goneOn, 1) << "the pop-up has gone: nothing more to press";
    // The key state is global to the process, so it is cleared here to keep a later test from
    // starting with the bar held.
    engine::Input::Reset();
}

TEST_F(Interface, TheMoneyEffectPaysThePurse) {
    Build();
    purse->startCount = 0;
    // No frame passes between this call and the check: the purse is credited within the call, and
    // the flying coins are only for show.
    ui->ShowAddMoneyEffect(1000);
    EXPECT_EQ(purse->GetCount(), 1000);
}

// After a level end the start opens the skin offer in the same frame as the press that
// started the level: the pilot still looks at it, and declines it.
TEST_F(Interface, ThePageAutopilotDeclinesTheSkinOfferAndPlays) {
    UIManager::CurrentLevelPlayCount = 0;
    Build();
    ui->gameObject()->AddComponent<Managers::PageAutopilot>();
    // Back from a level the reward box comes first: a chest, then back, then the start.
    for (int tenth = 0; tenth < 30 && State() != "关卡开始"; ++tenth) hud.world().StepSeconds(0.1f);
    // The loop above allows up to 3 s in steps of a tenth and stops at the level start. That
    // leaves the pilot no time for another answer, so the offer opened by the start is still up
    // when it is checked.
    EXPECT_EQ(Logged("抽宝箱"), 1);
    EXPECT_EQ(State(), "关卡开始");
    EXPECT_TRUE(Shown("Popups/OfferPopup"));
    hud.world().StepSeconds(0.6f);
    EXPECT_FALSE(Shown("Popups/OfferPopup"));
    EXPECT_EQ(Logged("拒绝"), 1);
    // Declining must cost nothing: no rewarded video was asked for, neither for the chest nor for
    // the skin.
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 0);
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_FALSE(gm->IsGamePause());
}

TEST_F(Interface, ThePageAutopilotStartsRevivesOnceAndThenGivesUp) {
    Build();
    int giveUps = 0;
    ui->OnGiveUp.AddListener([&] { ++giveUps; });
    auto* pilot = ui->gameObject()->AddComponent<Managers::PageAutopilot>();
    hud.world().StepSeconds(0.6f);
    EXPECT_TRUE(gm->IsGameStart()) << "it starts the level from the main page";
    EXPECT_EQ(State(), "关卡开始");

    // Two deaths are played on one pilot. The first raises the video count to 1 and is paid; the
    // second leaves it at 1 and ends in giving up, so the pilot must remember that it has already
    // revived.
    ui->ShowReviveUI();
    hud.world().StepSeconds(0.6f);
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 1) << "the first death: it watches the video";
    ads->FinishRewarded();
    ui->ResumeGame();
    ui->ShowReviveUI();
    hud.world().StepSeconds(0.6f);
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 1) << "the second: it gives up";
    EXPECT_EQ(giveUps, 1);

    std::vector<std::string> lines;
    pilot->onAnswered.AddListener([&](const Managers::LevelReport& r) { lines.push_back(r.Line()); });
    gm->OnGameFailHandler();
    hud.world().StepSeconds(0.6f);
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the line. The frame count after it varies and is left out. The two deaths and
    // one revive are those played above.
    EXPECT_EQ(lines[0].rfind("level 1 failed frames ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" deaths 2 revives 1"), std::string::npos) << lines[0];
}

// A pop-up over the main page takes the space bar from it; the autopilot answers it as the
// player's key would, first the pop-up and then the page, never the page beneath it.
struct PopupOverTheMainPage {
    // The path under the interface, used to check that the pop-up is shown and, without its
    // "Popups/" part, to name the test.
    const char* path;
    std::function<void(UIManager&)> open;
};

class PageAutopilotPopups : public Interface, public ::testing::WithParamInterface<PopupOverTheMainPage> {};

TEST_P(PageAutopilotPopups, AnswersThePopUpBeforeStartingTheLevel) {
    const PopupOverTheMainPage& c = GetParam();
    Build();
    c.open(*ui);
    ASSERT_TRUE(Shown(c.path));
    ui->gameObject()->AddComponent<Managers::PageAutopilot>();
    // The sign-in takes two answers (claim, then close); the page under it none meanwhile.
    for (int tenth = 0; tenth < 30 && Shown(c.path); ++tenth) {
        // The game is checked after every tenth, also the one in which the pop-up closes. So the
        // last answer and the level start cannot fall into the same tenth. The start has to come
        // in the 0.6 s after the loop.
        hud.world().StepSeconds(0.1f);
        ASSERT_FALSE(gm->IsGameStart()) << "the level started under the pop-up";
    }
    EXPECT_FALSE(Shown(c.path)) << "the pop-up is answered";
    hud.world().StepSeconds(0.6f);
    EXPECT_TRUE(gm->IsGameStart()) << "then the main page starts the level";
    EXPECT_EQ(State(), "关卡开始");
}

// The names drop the first seven characters, "Popups/", which gives SignIn and RatePopup.
// GoogleTest does not accept a slash in a parameter name.
INSTANTIATE_TEST_SUITE_P(Interface, PageAutopilotPopups,
                         ::testing::Values(PopupOverTheMainPage{"Popups/SignIn", [](UIManager& u) { u.ShowSignIn(); }},
                                           PopupOverTheMainPage{"Popups/RatePopup",
                                                                [](UIManager& u) { u.ShowRateUI(nullptr); }}),
                         [](const auto& info) { return std::string(info.param.path).substr(7); });

// The rating over a result page: the report comes first, then the rating is put off, and
// only then is the page's own button pressed, once.
TEST_F(Interface, ThePageAutopilotPutsOffTheRatingBeforeRetrying) {
    Build();
    ui->StartLevel();
    gm->OnGameFailHandler();
    ui->ShowRateUI(nullptr);
    hud.world().StepSeconds(0.5f);
    std::vector<std::string> pressed;
    // The listeners go on before the pilot is added, so its first press is recorded too. They
    // share one list, which keeps the order of the presses as well as their number.
    for (const char* path : {"LevelFailPage/Retry", "Popups/RatePopup/Card/ButtonLater"})
        ui->transform()->Find(path)->gameObject()->GetComponent<engine::Button>()->onClick.AddListener(
            [&pressed, path] { pressed.push_back(path); });
    auto* pilot = ui->gameObject()->AddComponent<Managers::PageAutopilot>();
    hud.world().StepSeconds(0.6f);
    EXPECT_TRUE(pilot->answered()) << "the result is reported under the pop-up";
    // The first look answers just the rating. The retry button beneath it has to wait for a later
    // look, which the further 1.5 s allow, and must then be pressed a single time.
    EXPECT_EQ(pressed, std::vector<std::string>{"Popups/RatePopup/Card/ButtonLater"});
    hud.world().StepSeconds(1.5f);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Popups/RatePopup/Card/ButtonLater", "LevelFailPage/Retry"}));
}

TEST_F(Interface, ThePageAutopilotGoesOnPastTheBossAlert) {
    // Pressing the main page of a boss level opens the alert in the same frame; the alert
    // is a page of its own and gets its own press.
    Build(5);
    ui->gameObject()->AddComponent<Managers::PageAutopilot>();
    hud.world().StepSeconds(0.6f);
    // The game already counts as started while the alert is up and play is paused, so only the
    // page state tells the two stages apart.
    EXPECT_TRUE(gm->IsGameStart());
    EXPECT_EQ(State(), "首领警报");
    hud.world().StepSeconds(0.6f);
    EXPECT_EQ(State(), "关卡开始");
    EXPECT_FALSE(gm->IsGamePause());
}

}  // namespace

namespace {

TEST_F(Interface, TheRewardPopUpsOpenOverThePageAndScaleIn) {
    Build();
    // Each opener is called without a callback for going on, since only opening and scaling matter
    // here. The paths are the roots of the pop-ups; the scaled part is the Card below each.
    const std::pair<const char*, std::function<void()>> popups[] = {
        {"Popups/Roulette", [&] { ui->ShowLotter(); }},
        {"Popups/RewardBox", [&] { ui->ShowLotter2(); }},
        {"Popups/Flop", [&] { ui->ShowFlopBox(); }},
    };
    for (const auto& [path, open] : popups) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Shown(path)) << "the holder hides every pop-up";
        open();
        EXPECT_TRUE(Shown(path));
        EXPECT_TRUE(ui->PopupOpen());
        hud.world().StepSeconds(0.3f);
        engine::Transform* card = ui->transform()->Find((std::string(path) + "/Card").c_str());
        ASSERT_TRUE(card);
        EXPECT_FLOAT_EQ(card->localScale().x, 1.0f);
        // Switched off by hand, without the pop-up's own close, so that the next one opens alone
        // and PopupOpen can be false at the end.
        ui->transform()->Find(path)->gameObject()->SetActive(false);
    }
    EXPECT_FALSE(ui->PopupOpen());
}

}  // namespace

namespace {

// A won level's pop-up pays through the coin burst: the balance grows by exactly what the
// pop-up handed out, coins fly to it, and the way on (with the flop's interstitial) comes
// only from the pop-up's own button.
TEST_F(Interface, AWonLevelPaysThroughItsPopUpAndGoesOnWhenItCloses) {
    // The take button wins the prize and the leave button closes the pop-up. Keeping them apart
    // lets the test show that winning alone does not move the game on.
    struct Case {
        const char* page;
        std::function<void(UIManager&, std::function<void()>)> open;
        const char* take;
        const char* leave;
    };
    const Case cases[] = {
        {"Popups/Flop", [](UIManager& u, std::function<void()> next) { u.ShowFlopBox(std::move(next)); },
         "Popups/Flop/Card/Flips/Flip 3", "Popups/Flop/Card/Next"},
        {"Popups/Roulette", [](UIManager& u, std::function<void()> next) { u.ShowLotter(std::move(next)); },
         "Popups/Roulette/Card/Luck", "Popups/Roulette/Card/Close"},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        purse->startCount = 0;
        const float before = purse->GetCount();
        int wentOn = 0;
        c.open(*ui, [&] { ++wentOn; });
        ASSERT_TRUE(Shown(c.page));
        hud.world().StepSeconds(0.3f);
        Press(c.take);
        hud.world().StepSeconds(6);  // the wheel turns about five seconds
        int32_t won = 0;
        // A pop-up carries either the flop or the wheel, so one of these two lookups sets the
        // amount. The flop pays entry 0 to the first card turned, whichever it is: here the third
        // card is pressed. The wheel pays the entry it stopped at.
        if (auto* flop = ui->transform()->Find(c.page)->gameObject()->GetComponent<Rewards::Flop>()) won = flop->_rewardArr[0];
        if (auto* wheel = ui->transform()->Find(c.page)->gameObject()->GetComponent<Rewards::Roulette>())
            won = wheel->_RewardData[size_t(wheel->_rewardIndex)];
        ASSERT_GE(won, 100);
        EXPECT_EQ(purse->GetCount(), before + float(won)) << "exactly the amount won";
        EXPECT_EQ(wentOn, 0) << "nothing goes on while the pop-up is open";
        // Counted before leaving, so the difference covers this press alone. It is 1 for the flop
        // and 0 for the wheel, whatever earlier cases have added.
        const int interstitials = ads->Count("ShowInterstitial");
        Press(c.leave);
        EXPECT_EQ(wentOn, 1);
        EXPECT_FALSE(Shown(c.page));
        EXPECT_EQ(ads->Count("ShowInterstitial") - interstitials, std::string(c.page) == "Popups/Flop" ? 1 : 0)
            << "leaving the flop shows an interstitial";
    }
}

TEST_F(Interface, MoneyWonOnAPageFliesToTheBalance) {
    Build();
    Tarnix::Shared::UICurrencyCollect* burst = ui->goodsCollect.Get();
    ASSERT_TRUE(burst);
    ui->ShowAddMoneyEffect(300);
    ASSERT_TRUE(burst->isPlaying());
    engine::Transform* coins = burst->parentOfCurrency.Get();
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->childCount(), burst->maxIcon) << "300 earns the full burst";
    // Corners 0 and 2 lie opposite each other, so half their sum is the middle of the money icon,
    // the point the coins fly to.
    const auto corners = ui->moneyIcon->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners();
    const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    // Measures the coin that is farthest away, so the check below holds for every coin and not
    // just for the average. It reads the coins' parent, so it must not be called once the burst
    // has removed them.
    auto farthest = [&] {
        float d = 0;
        for (int i = 0; i < coins->childCount(); ++i) d = std::max(d, glm::length(coins->GetChild(i)->position() - middle));
        return d;
    };
    // Stops just after the coins have burst out and come to rest, 0.04 s into the collecting,
    // where they are still spread. The next step ends 0.06 s before the collecting does, and the
    // last one 0.14 s after it.
    hud.world().StepSeconds(burst->timeToBoom + burst->timeToStop + 0.04f);
    const float setOff = farthest();
    hud.world().StepSeconds(burst->timeToCollect - 0.1f);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_LT(farthest(), setOff * 0.2f) << "the coins close in on the balance";
    hud.world().StepSeconds(0.2f);
    EXPECT_FALSE(burst->isPlaying());
    // Asked through the burst's own reference, which turns false when the coins are destroyed. The
    // local pointer to them is no longer valid here.
    EXPECT_FALSE(burst->parentOfCurrency) << "the coins are gone once home";
    EXPECT_EQ(purse->GetCount(), purse->startCount + 300);
}

}  // namespace

namespace {

// The shipped coin is collected through its burst; a level won while its coins still fly
// credits them at once, before the result pages save and move on.
TEST_F(Interface, ALevelEndingWhileCoinsFlyCreditsThemAtOnce) {
    Build();
    ui->StartLevel();
    purse->startCount = 0;
    const float before = purse->GetCount();
    auto coinItem = Inventories::InventoryItem::GetFromID(
        engine::Resources::Load<Inventories::InventoryItem>("Items/Coin")->itemID);
    // A count of 4 gives one pickup that stands for four coins, not four pickups. Hence the single
    // entry, and the later credit of 4 times the price.
    auto spawned = coinItem->SpawnPickup({3, 0, 0}, 4);
    ASSERT_EQ(spawned.size(), 1u);
    engine::Ref<Pickups::Pickup> coin = spawned[0];
    ASSERT_TRUE(coin->GetComponent<Effects::FlyToPlayerPickup2>()) << "the shipped coin carries its burst";
    // The touch is reported by hand, so the test does not depend on the player moving into the
    // coin.
    coin->OnTriggerEnter(spy->transform());
    hud.world().StepSeconds(0.5f);
    // The pickup must still exist and the purse be unchanged. Otherwise the coins would have
    // landed by themselves and the win below would prove nothing.
    ASSERT_TRUE(coin) << "still on its way";
    EXPECT_EQ(purse->GetCount(), before);
    gm->OnGameWinHandler();
    hud.Step(2);
    EXPECT_FALSE(coin);
    EXPECT_EQ(purse->GetCount(), before + 4 * coinItem->GetPrice());
}

}  // namespace

namespace {

// Pages and pop-ups open over one another, and the space bar goes to the topmost only, as a
// click would: a pop-up without a key of its own takes it from the page under it.
struct KeyStack {
    // Becomes the name of the test, so each entry needs its own and may use only letters, digits
    // and underscores.
    const char* name;
    std::function<void(UIManager&, Managers::GameManager&)> open;
    const char* takes;  // the widget it reaches (under the interface), or empty: none
};

class KeyStacks : public Interface, public ::testing::WithParamInterface<KeyStack> {};

// Turns the second card, the one the space bar would reach on a fresh flop, which brings up the
// Next button.
void TurnTheFreeCard(UIManager& ui) {
    ui.transform()->Find("Popups/Flop/Card/Flips/Flip 2")->gameObject()->GetComponent<engine::Button>()->Press();
}

TEST_P(KeyStacks, TheSpaceBarPressesOnlyTheTopmostPagesButton) {
    const KeyStack& stack = GetParam();
    Build();
    stack.open(*ui, *gm);
    hud.world().StepSeconds(0.5f);  // pop-ups scale in, late buttons show
    const std::string takes = stack.takes;
    engine::GameObject* expected = nullptr;
    if (!takes.empty()) {
        engine::Transform* t = ui->transform()->Find(stack.takes);
        ASSERT_TRUE(t) << takes;
        expected = t->gameObject();
    }
    // First the event system is asked whom the key would reach, without pressing it. The names are
    // compared for a readable message. The objects are compared as well, because names such as
    // ButtonBack occur in more than one pop-up.
    engine::GameObject* target = hud.events()->KeyTarget(engine::KeyCode::Space);
    EXPECT_EQ(target ? target->name : "(none)", expected ? expected->name : "(none)");
    EXPECT_EQ(target, expected);

    std::vector<std::string> pressed;
    // Inactive buttons get a listener too, so a press that reaches a hidden or covered one is also
    // noticed. The name is copied into the listener.
    for (engine::Button* b : ui->gameObject()->GetComponentsInChildren<engine::Button>(true))
        b->onClick.AddListener([&pressed, name = b->gameObject()->name] { pressed.push_back(name); });
    // One full press, a frame down and a frame up, so a button that reacts on release is caught as
    // well as one that reacts at once.
    for (bool down : {true, false}) {
        engine::Input::BeginFrame();
        engine::Input::SetKey(engine::KeyCode::Space, down);
        hud.Step();
    }
    engine::Input::Reset();
    // The target may take the key without being a Button, or there may be no target at all. In
    // both cases no button may be pressed, so the list has to stay empty.
    const bool aButton = expected && expected->GetComponent<engine::Button>();
    EXPECT_EQ(pressed, aButton ? std::vector<std::string>{expected->name} : std::vector<std::string>{});
}

// Each entry starts from the main page that Build leaves and opens its pages in order, the last on
// top. The functions capture nothing and work on the interface and game flow handed to them, since
// the table exists before any test does.
const KeyStack kKeyStacks[] = {
    {"MainPage", [](UIManager&, Managers::GameManager&) {}, "MainPage"},
    {"SignInOverTheMainPage", [](UIManager& u, Managers::GameManager&) { u.ShowSignIn(); },
     "Popups/SignIn/Card/ButtonGet"},
    {"OnlineRewardOverTheMainPage", [](UIManager& u, Managers::GameManager&) { u.ShowOnlineUI(); },
     "Popups/GameOnline/Dialog/Card/Get"},
    {"RewardBoxOverTheMainPage", [](UIManager& u, Managers::GameManager&) { u.ShowLotter2(); },
     "Popups/RewardBox/Card/Boxes/Box 5"},
    // A chest opened by a tap: back shows beside the free chest still closed, and is on top.
    {"RewardBoxWithItsChestOpened",
     [](UIManager& u, Managers::GameManager&) {
         u.ShowLotter2();
         u.transform()->Find("Popups/RewardBox/Card/Boxes/Box 1")->gameObject()->GetComponent<engine::Button>()->Press();
     },
     "Popups/RewardBox/Card/Back"},
    {"WheelOverTheMainPage", [](UIManager& u, Managers::GameManager&) { u.ShowLotter(); }, "Popups/Roulette/Card/Luck"},
    // While the wheel turns it shows no button: the main page under it stays covered.
    {"TurningWheelOverTheMainPage",
     [](UIManager& u, Managers::GameManager&) {
         u.ShowLotter();
         u.transform()->Find("Popups/Roulette/Card/Luck")->gameObject()->GetComponent<engine::Button>()->Press();
     },
     ""},
    {"RatingOverTheMainPage", [](UIManager& u, Managers::GameManager&) { u.ShowRateUI(nullptr); },
     "Popups/RatePopup/Card/ButtonLater"},
    {"Shop", [](UIManager& u, Managers::GameManager&) { u.OpenShopPage(); }, ""},
    {"Level", [](UIManager& u, Managers::GameManager&) { u.StartLevel(); }, "HUD/Pad"},
    {"SkinOfferOverTheLevel",
     [](UIManager& u, Managers::GameManager&) {
         u.StartLevel();
         // Opened straight from the holder, with an empty picture and empty arguments: only its
         // place above the level matters here, not which skin it offers.
         UI::PlanManager::Instance()->_EnterExtend->Show(std::shared_ptr<engine::Texture2D>{}, {}, {});
     },
     "Popups/OfferPopup/Card/ButtonBack"},
    {"RatingOverTheLevel",
     [](UIManager& u, Managers::GameManager&) {
         u.StartLevel();
         u.ShowRateUI(nullptr);
     },
     "Popups/RatePopup/Card/ButtonLater"},
    {"RevivePage",
     [](UIManager& u, Managers::GameManager&) {
         u.StartLevel();
         u.ShowReviveUI();
     },
     "RevivePage/Card/Revive"},
    {"FlopOverTheWonPage",
     [](UIManager& u, Managers::GameManager& gm) {
         u.StartLevel();
         gm.OnGameWinHandler();
     },
     "Popups/Flop/Card/Flips/Flip 2"},
    {"FlopsNextOnTheWonPage",
     [](UIManager& u, Managers::GameManager& gm) {
         u.StartLevel();
         gm.OnGameWinHandler();
         // The card is turned after the win has opened the flop. Before that there is nothing to
         // turn, and without it the key would still reach the free card and not Next.
         TurnTheFreeCard(u);
     },
     "Popups/Flop/Card/Next"},
    {"RatingOverTheFlopsNext",
     [](UIManager& u, Managers::GameManager& gm) {
         u.StartLevel();
         gm.OnGameWinHandler();
         TurnTheFreeCard(u);
         u.ShowRateUI(nullptr);
     },
     "Popups/RatePopup/Card/ButtonLater"},
    {"SharePageOverTheWonPage",
     [](UIManager& u, Managers::GameManager& gm) {
         u.StartLevel();
         gm.OnGameWinHandler();
         UI::PlanManager* holder = UI::PlanManager::Instance();
         holder->screenShot = std::make_shared<engine::Texture2D>(4, 4);  // the page shows a picture taken
         // The win has already opened the flop, so the share page lies over a pop-up as well as
         // over the won page and must take the key from both.
         holder->_CaptureScreens->Show(nullptr);
     },
     "Popups/SharePage/Card/ButtonBack"},
    {"FailedPage",
     [](UIManager& u, Managers::GameManager& gm) {
         u.StartLevel();
         gm.OnGameFailHandler();
     },
     "LevelFailPage/Retry"},
    {"RatingOverTheFailedPage",
     [](UIManager& u, Managers::GameManager& gm) {
         u.StartLevel();
         gm.OnGameFailHandler();
         u.ShowRateUI(nullptr);
     },
     "Popups/RatePopup/Card/ButtonLater"},
};

INSTANTIATE_TEST_SUITE_P(Interface, KeyStacks, ::testing::ValuesIn(kKeyStacks),
                         [](const ::testing::TestParamInfo<KeyStack>& info) { return std::string(info.param.name); });

}  // namespace
