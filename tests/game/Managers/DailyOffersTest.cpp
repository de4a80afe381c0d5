// The daily offers through the shipped interface: the day's first win opens the roulette
// in place of the card flop, the next main page opens the sign-in, the second win opens
// the share offer, and each queued offer shows once. Also the pop-up holder, the main
// page's buttons and the share with its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TempFolder.h"
#include "TestClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/services/LocalSocialProvider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"
#include "game/Localization/LocalizationManager.h"
#include "game/Rewards/Day7.h"
#include "game/UI/CaptureScreens.h"
#include "game/UI/MainPage.h"
#include "game/Rewards/GameOnline.h"
#include "game/UI/PlanManager.h"
#include "game/UI/RateUI.h"
#include "game/UI/TouchCo.h"
#include "game/UI/Test.h"
#include "game/Rewards/Flop.h"
#include "game/Rewards/GameOnline.h"
#include "game/Rewards/RewardBox.h"
#include "game/Rewards/Roulette.h"
#include "game/UI/UIEnterExtend.h"
#include "game/UI/AboutCo.h"
#include "World.h"
#include "engine/ui/Canvas.h"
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

/// A screen that was drawn: a fixed picture for every capture.
class DrawnScreen : public engine::IRenderer {
public:
    void Render(const engine::RenderFrame&, engine::Engine&) override {}
    // Gives 6 by 4 pixels of four bytes, 96 bytes in all. The loop steps from pixel to pixel,
    // setting the first byte to 200 and the fourth, the alpha, to 10. That nearly transparent
    // alpha is deliberate input: the share test expects the stored screenshot to be fully opaque.
    bool ReadScreen(engine::Picture& out) override {
        out.width = 6;
        out.height = 4;
        out.pixels.assign(6 * 4 * 4, 0);
        for (size_t i = 0; i < out.pixels.size(); i += 4) out.pixels[i] = 200, out.pixels[i + 3] = 10;
        return true;
    }
    bool CopyScreenToTexture(const std::string&) override { return false; }
};

// Runs the shipped interface and game flow prefabs in a headless world. The flags, the quest queue
// and the purse sit on objects of their own, so they outlive the interface when NewInterface
// replaces it, as they must for offers that carry over from one level to the next.
class DailyOffers : public ::testing::Test {
protected:
    // Providers, level number, flags, quests and player are all in place before NewInterface
    // spawns the prefabs that work with them. The clock is set to mid-morning, so the few seconds
    // a test steps through stay far from a change of day.
    DailyOffers() : clock(8 * 3600) {
        clock.SetLocal(2026, 12, 23, 10, 0, 0);
        auto a = std::make_unique<engine::RecordingAdsProvider>();
        // The raw pointer is taken before the provider is moved into Services, which owns it from
        // then on; it is good only until the provider is replaced or Services is reset.
        ads = a.get();
        engine::Services::SetAds(std::move(a));
        engine::Services::SetSocial(std::make_unique<engine::LocalSocialProvider>());
        hud->AddSubsystem<engine::ServicesSystem>();
        Services::ShowRewardedVideoScript::ResetPending();
        Services::IronManager::Instance()->Init();
        // A static that keeps its value between tests, so it is set both here and in the
        // destructor.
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
    // Statics and installed services outlive the fixture and would leak into the next test in the
    // same process.
    ~DailyOffers() override {
        UIManager::CurrentLevelPlayCount = 1;
        Services::ShowRewardedVideoScript::ResetPending();
        engine::Services::Reset();
    }
    /// The game flow and the interface of the next level.
    void NewInterface() {
        // Both pointers are null on the first call, when there is nothing to replace. Later calls
        // destroy the old pair and run a step before spawning the new one. Pointers a test took
        // from the old interface must not be used afterwards.
        if (ui) engine::Destroy(ui->gameObject());
        if (gm) engine::Destroy(gm->gameObject());
        hud.Step();
        gm = hud.Spawn("prefabs/GameFlow")->GetComponent<Managers::GameManager>();
        hud.Step();
        ui = hud.Spawn("prefabs/ui/UI")->GetComponent<UIManager>();
        hud.Step(2);
    }
    // Counts exact matches in the whole log since the test began, so expectations are running
    // totals: two card flops at different wins read as 2 after the second.
    int Logged(const std::string& line) const {
        auto texts = hud.world().log().Texts();
        return int(std::count(texts.begin(), texts.end(), line));
    }
    // An offer is a node in the quest queue; it counts as pending until showing it takes the node
    // out.
    bool Pending(const char* ref) const { return quest->GetQuestNodeByReference(ref) != nullptr; }
    /// Plays the level to a win from the main page.
    void Win() {
        // The level has to be started first, because the game flow accepts a win only from its
        // started state.
        ui->StartLevel();
        gm->OnGameWinHandler();
    }

    /// Finds an object under the interface by path.
    engine::GameObject* At(const char* path) const {
        // Paths are resolved from the current interface each time, so the same path works after
        // NewInterface. A path that leads nowhere is reported by name and gives null.
        engine::Transform* t = ui->transform()->Find(path);
        EXPECT_TRUE(t) << path;
        return t ? t->gameObject() : nullptr;
    }
    // Asked for anew on each call, since every new interface brings its own holder.
    UI::PlanManager* Holder() const { return UI::PlanManager::Instance(); }

    // Members are built in this order and destroyed in reverse, so the scratch data folder and the
    // fixed clock are in place before the world starts and last until it is gone. The raw pointers
    // further down own nothing.
    engine::testing::ScopedDataDir data;
    engine::testing::ScopedClock clock;
    hudtest::ShippedHud hud;
    engine::RecordingAdsProvider* ads = nullptr;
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

    // The sign-in node queued by the win survives the change of interface, and the new main page
    // is what opens it.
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

    // No sign-in node is queued any more, so another main page leaves the totals of its log line
    // unchanged.
    NewInterface();
    EXPECT_EQ(Logged("显示签到"), 1) << "the sign-in shows once per queued node";
    Win();
    EXPECT_EQ(Logged("显示翻牌"), 2);
    EXPECT_EQ(Logged("弹分享"), 1) << "the third win offers nothing more";
}

TEST_F(DailyOffers, ALostLevelShowsAPendingShareOffer) {
    // Queued by hand, because no win has taken place that could have queued it; this isolates the
    // losing path.
    quest->AddQuestNode(Levels::QuestNode(Levels::QuestRefs::kShare));
    ui->StartLevel();
    gm->OnGameFailHandler();
    EXPECT_EQ(Logged("每日分享激活"), 1);
    EXPECT_FALSE(Pending(Levels::QuestRefs::kShare));
    EXPECT_EQ(vars->WinLevelDayCount(), 0) << "a lost level is not counted";
}

TEST_F(DailyOffers, TheHolderStartsWithEveryPopUpHiddenAndItsButtonsClickOnce) {
    UI::PlanManager* plan = Holder();
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->Popups().size(), 7u);
    // The online reward is the main page's own widget: it shows with the page.
    const engine::GameObject* online = plan->_GameOnline ? plan->_GameOnline->gameObject() : nullptr;
    // Only the online widget may be active. If the holder had none, the pointer would be null,
    // would match no entry, and every pop-up would have to be hidden.
    for (engine::GameObject* popup : plan->Popups())
        EXPECT_EQ(popup->activeSelf(), popup == online) << popup->name;
    // The sign-in's buttons play the click through the holder, so the interface adds none
    // to them; the rating pop-up's buttons click through the interface.
    Rewards::Day7* day7 = plan->_Day7.Get();
    // Exactly one side may play the click of a button. Both answering yes would sound it twice,
    // and both answering no would leave it silent.
    EXPECT_TRUE(plan->PlaysOwnClick(day7->_ButtonGet.Get()));
    EXPECT_FALSE(plan->PlaysOwnClick(ui->rateUI->rateBtn1.Get()));
}

TEST_F(DailyOffers, GoogleButtonsWaitTwoSecondsAndDouyinButtonsShowAtOnce) {
    UI::PlanManager* plan = Holder();
    auto* button = plan->_Day7->_ButtonGet.Get();
    // Nothing has set AdType yet, so this half covers the starting value, where neither the button
    // nor its image is held back.
    plan->DisplayButton(button);
    EXPECT_TRUE(button->gameObject()->activeSelf()) << "抖音 shows at once";
    plan->InitButtonImage(button);
    EXPECT_TRUE(button->GetComponent<engine::Image>()->enabled());

    plan->AdType = UI::ADTYPE::Google;
    // The two calls act on different things: InitButtonImage switches only the image component,
    // while DisplayButton hides the whole object and brings it back later.
    plan->InitButtonImage(button);
    EXPECT_FALSE(button->GetComponent<engine::Image>()->enabled());
    plan->DisplayButton(button);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    // The wait runs from the DisplayButton call above: 1.9 s falls short of the two seconds, and
    // the further 0.2 s makes 2.1 s.
    hud.world().StepSeconds(1.9f);
    EXPECT_FALSE(button->gameObject()->activeSelf()) << "still hidden before 2 s";
    hud.world().StepSeconds(0.2f);
    EXPECT_TRUE(button->gameObject()->activeSelf());
}

TEST_F(DailyOffers, TheMainPageShowsTheRouletteAndSignInButtonsOnlyOnceTheirFlagsAreSet) {
    struct Case {
        bool lottery, signIn;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        vars->hasShowLottery = c.lottery;
        vars->hasShowSignIn = c.signIn;
        // Going to the shop and back opens the main page anew, so each row's flags are applied to
        // buttons left in the state of the row before.
        ui->OpenShopPage();
        ui->OpenMainPage();
        hud.Step();
        EXPECT_EQ(At("MainPage/LotteryButton")->activeSelf(), c.lottery);
        EXPECT_EQ(At("MainPage/SignInButton")->activeSelf(), c.signIn);
    }
    // The last row set both flags, so the sign-in button is showing when it is pressed.
    At("MainPage/SignInButton")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(Holder()->_Day7->gameObject()->activeSelf()) << "the button opens the sign-in";
}

TEST_F(DailyOffers, TheSignInGrantsGoldThroughThePurseAndSkinsThroughTheShop) {
    auto* purse = hud->FindObjectOfType<Inventories::Purse>();
    // The gain is measured against the starting balance, so the test does not depend on what the
    // purse begins with.
    const float before = purse->GetCount();
    ui->ShowSignIn();
    EXPECT_EQ(Logged("今日未领"), 1);
    Holder()->_Day7->_ButtonGet->Press();
    EXPECT_EQ(purse->GetCount(), before + 100);
    EXPECT_EQ(Logged("领取金币:100"), 1);
    EXPECT_EQ(Logged("领取道具:-1"), 1);
    // The clock has not left the day, so opening the sign-in again must find the reward already
    // taken.
    ui->ShowSignIn();
    EXPECT_EQ(Logged("今日已领"), 1);
}

TEST_F(DailyOffers, ShareWritesAPictureOfTheScreenAndPaysAThousand) {
    // Gives the capture a screen to read. Without a render system the share takes the headless
    // path, which has a test of its own.
    hud->AddSubsystem<engine::RenderSystem>(std::make_unique<DrawnScreen>());
    auto* purse = hud->FindObjectOfType<Inventories::Purse>();
    UI::PlanManager* plan = Holder();
    EXPECT_FALSE(UI::CaptureScreens::GetCaputreOnce());
    // With no screenshot taken, Show must leave no trace: the page stays closed and the stored
    // mark that a share page has been shown is not written, since that mark is expected only after
    // a real showing.
    plan->_CaptureScreens->Show([] {});
    EXPECT_FALSE(plan->_CaptureScreens->gameObject()->activeSelf()) << "no screenshot yet: nothing opens";
    EXPECT_FALSE(engine::Prefs::HasKey("CaptureScreens"));

    quest->AddQuestNode(Levels::QuestNode(Levels::QuestRefs::kShare));
    ui->ShowShareQuest();
    UI::RateUI* rate = ui->rateUI.Get();
    ASSERT_TRUE(rate->gameObject()->activeSelf());
    const float before = purse->GetCount();
    // The press closes the pop-up at once and the capture follows in the next step, so the pop-up
    // is not in its own picture.
    rate->rateBtn1->Press();
    EXPECT_FALSE(rate->gameObject()->activeSelf()) << "gone before the capture";
    hud.Step();
    UI::CaptureScreens* page = plan->_CaptureScreens.Get();
    ASSERT_TRUE(page->gameObject()->activeSelf()) << "the share page shows the picture";
    ASSERT_TRUE(plan->screenShot);
    EXPECT_EQ(page->_RawImage->texture, plan->screenShot);
    // The drawn pixel had alpha 10 of 255, about 0.04, so a value of 1.0 shows that the capture
    // replaces the alpha instead of copying it.
    EXPECT_EQ(plan->screenShot->GetPixel(0, 0).a, 1.0f) << "the screen is opaque";
    EXPECT_TRUE(UI::CaptureScreens::GetCaputreOnce());
    EXPECT_EQ(purse->GetCount(), before) << "nothing paid before the share";

    // Sharing, not capturing, is what pays: the balance was unchanged while the page was open and
    // rises by 1000 here.
    page->_ButtonVideo->Press();
    EXPECT_FALSE(page->gameObject()->activeSelf());
    EXPECT_EQ(purse->GetCount(), before + 1000);
    // Lies inside the scoped data folder, so files from other runs cannot disturb the count below.
    const auto folder = data.dir / "screenshots";
    ASSERT_TRUE(std::filesystem::exists(folder));
    int pngs = 0;
    for (const auto& f : std::filesystem::directory_iterator(folder)) {
        ++pngs;
        engine::Picture saved = engine::Picture::LoadFile(f.path().string());
        EXPECT_EQ(saved.width, 6);
        EXPECT_EQ(saved.height, 4);
        EXPECT_TRUE(hud.world().log().Contains(f.path().string()));
        // The tip is put together the way the game does it, from the translated prefix and the
        // file's path, so the comparison holds in whichever language is active.
        const std::string tip = Localization::LocalizationManager::GetInstance().GetValue("图片已保存到：") + f.path().string();
        bool told = false;
        // The tip may sit in any text under the interface, so all of them are searched and one
        // match is enough.
        for (engine::Text* t : ui->gameObject()->GetComponentsInChildren<engine::Text>(false)) told |= t->text == tip;
        EXPECT_TRUE(told) << "a tip says where: " << tip;
    }
    EXPECT_EQ(pngs, 1);
}

TEST_F(DailyOffers, ShareWithNothingDrawnPaysAtOnceAndLaterClosesWithoutPaying) {
    auto* purse = hud->FindObjectOfType<Inventories::Purse>();
    const float before = purse->GetCount();
    ui->ShowShareUI();
    ui->rateUI->rateBtn2->Press();
    // Gives the pop-up time to close before its state is checked.
    hud.world().StepSeconds(0.5f);
    EXPECT_FALSE(ui->rateUI->gameObject()->activeSelf());
    EXPECT_EQ(purse->GetCount(), before) << "later pays nothing";
    ui->ShowShareUI();
    // No render system was added, so there is no picture and no share page to press; the reward
    // has to come from this button alone.
    ui->rateUI->rateBtn1->Press();
    hud.Step();
    EXPECT_EQ(purse->GetCount(), before + 1000) << "headless: no picture to show, the reward all the same";
}

TEST_F(DailyOffers, NineQuickTapsOnTheTitleOpenTheAboutPanel) {
    auto* tap = At("MainPage/Title/AboutTap")->GetComponent<engine::Button>();
    EXPECT_EQ(tap->GetComponent<engine::Image>()->color.a, 0.0f) << "invisible";
    // Counts the panels found under each canvas. Callers compare the count before and after a row,
    // because a panel opened by an earlier row is still there.
    auto panels = [&] {
        int n = 0;
        for (engine::Canvas* c : hud->FindObjectsOfType<engine::Canvas>())
            for (auto* t : c->gameObject()->GetComponentsInChildren<UI::AboutCo>(false)) n += t != nullptr;
        return n;
    };
    struct Case {
        const char* what;
        std::vector<float> gaps;  // seconds before each tap
        int opened;
    } cases[] = {
        {"eight quick taps", std::vector<float>(8, 0.2f), 0},
        {"nine quick taps", std::vector<float>(9, 0.2f), 1},
        {"a pause starts again", {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.6f, 0.2f, 0.2f, 0.2f, 0.2f}, 0},
        {"the pause's tap is the first of nine", {0.6f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, 1},
    };
    for (const Case& c : cases) {
        // Longer than the 0.6 s that breaks a run, so the eight taps of the first row do not count
        // towards the second.
        hud.world().StepSeconds(1.0f);  // a fresh run of taps
        const int before = panels();
        for (float gap : c.gaps) {
            hud.world().StepSeconds(gap);
            tap->Press();
        }
        hud.Step();
        EXPECT_EQ(panels() - before, c.opened) << c.what;
    }
}

TEST_F(DailyOffers, TheAboutPanelShowsTheServicesVersionAndClosesOnlyAfterASecond) {
    auto* tap = At("MainPage/Title/AboutTap")->GetComponent<UI::TouchCo>();
    for (int i = 0; i < 9; ++i) {
        hud.world().StepSeconds(0.1f);
        // Calls the handler directly, without going through the button; gaps of 0.1 s keep all
        // nine taps in one run.
        tap->OnTap();
    }
    hud.Step();
    auto* about = hud->FindObjectOfType<UI::AboutCo>();
    ASSERT_TRUE(about);
    EXPECT_EQ(about->_verText->text, Services::IronManager::Instance()->sdkVer);
    EXPECT_EQ(about->transform()->parent(), UI::TouchCo::TopmostCanvas()->transform()) << "on the topmost canvas";
    // The checked reference turns false once the panel is destroyed, whereas the raw pointer would
    // dangle, so it is used for everything after the first tap on the panel.
    engine::Ref<UI::AboutCo> ref(about);
    hud.world().StepSeconds(0.5f);
    about->GetComponent<engine::Button>()->Press();
    hud.Step();
    ASSERT_TRUE(ref) << "a tap in its first second keeps it";
    // Together with the 0.5 s before, the panel has been open for 1.1 s, just past the second in
    // which taps are ignored.
    hud.world().StepSeconds(0.6f);
    ref->GetComponent<engine::Button>()->Press();
    hud.Step();
    EXPECT_FALSE(ref);
}

TEST(TopmostCanvas, HighestLayerThenHighestOrderAmongActiveEnabledCanvases) {
    engine::testing::World w;
    // Builds one canvas per call. Active concerns the object and enabled the component, and either
    // one being off must take the canvas out of the choice.
    auto make = [&](const char* name, int layer, int order, bool active = true, bool enabled = true) {
        auto* go = w.Create(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingLayer = layer;
        c->sortingOrder = order;
        c->SetEnabled(enabled);
        go->SetActive(active);
        return c;
    };
    make("low", 0, 50);
    auto* mid = make("mid", 1, 5);
    make("lower layer, higher order", 0, 99);
    make("hidden", 9, 0, false);
    make("disabled", 9, 0, true, false);
    // The two canvases on layer 9 are out, one inactive and one disabled. That leaves layer 1 with
    // order 5 against layer 0 with orders 50 and 99.
    EXPECT_EQ(UI::TouchCo::TopmostCanvas(), mid) << "the layer wins over the order";
    auto* top = make("top", 1, 6);
    // On layer 1, order 6 beats the 5 of mid, so the answer is worked out again on each call and
    // not remembered.
    EXPECT_EQ(UI::TouchCo::TopmostCanvas(), top) << "same layer: the higher order";
}

TEST_F(DailyOffers, AShareThatFailsSaysSoAndPaysNothing) {
    auto social = std::make_unique<engine::RecordingSocialProvider>();
    auto* recorder = social.get();
    // Replaces the provider the fixture installed. The recorder holds the request until the test
    // answers it, and the raw pointer stays good while Services owns the provider.
    engine::Services::SetSocial(std::move(social));
    hud->AddSubsystem<engine::RenderSystem>(std::make_unique<DrawnScreen>());
    auto* purse = hud->FindObjectOfType<Inventories::Purse>();
    const float before = purse->GetCount();
    ui->ShowShareUI();
    ui->rateUI->rateBtn1->Press();
    hud.Step();
    UI::CaptureScreens* page = Holder()->_CaptureScreens.Get();
    ASSERT_TRUE(page->gameObject()->activeSelf());
    page->_ButtonVideo->Press();
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(recorder->lastPng.substr(1, 3), "PNG") << "the picture goes to the network as a PNG";
    // The network's answer arrives only here. With success false the page must stay open, the
    // purse unchanged and the given reason logged.
    recorder->Complete({false, {}, "disk full"});
    EXPECT_EQ(purse->GetCount(), before);
    EXPECT_TRUE(page->gameObject()->activeSelf()) << "the page stays, so the player can try again or go back";
    EXPECT_TRUE(hud.world().log().Contains("disk full"));
    const std::string tip = Localization::LocalizationManager::GetInstance().GetValue("分享失败");
    bool told = false;
    for (engine::Text* t : ui->gameObject()->GetComponentsInChildren<engine::Text>(false)) told |= t->text == tip;
    EXPECT_TRUE(told);
}

TEST_F(DailyOffers, TheTestPanelOpensEachPopUpWithLoggingCallbacks) {
    hud->AddSubsystem<engine::RenderSystem>(std::make_unique<DrawnScreen>());
    engine::GameObject* panel = hud.Spawn("prefabs/ui/TestPanel", ui->transform());
    hud.Step();
    UI::PlanManager* plan = Holder();
    // The panel's buttons are named "Test " followed by the state. A failed assertion leaves only
    // this lambda, so the test itself carries on.
    auto press = [&](const std::string& state) {
        engine::Transform* t = panel->transform()->Find("Test " + state);
        ASSERT_TRUE(t) << state;
        t->gameObject()->GetComponent<engine::Button>()->Press();
        hud.Step();
    };
    struct Case {
        const char* state;
        // A function and not a pointer, so the page is looked up after the press. Null means that
        // the state opens no page.
        std::function<engine::GameObject*()> page;
        const char* logged;
    } cases[] = {
        {"截屏", [] { return nullptr; }, nullptr},
        {"在线", [&] { return plan->_GameOnline->gameObject(); }, nullptr},
        {"推荐", [&] { return plan->_EnterExtend->gameObject(); }, nullptr},
        {"签到", [&] { return plan->_Day7->gameObject(); }, "今日未领"},
        {"转盘", [&] { return plan->_Roulette->gameObject(); }, "从未完成过转盘"},
        {"分享", [&] { return plan->_CaptureScreens->gameObject(); }, "未弹出过分享"},
        {"翻牌", [&] { return plan->_Flop->gameObject(); }, nullptr},
        {"宝箱", [&] { return plan->_RewardBox->gameObject(); }, nullptr},
    };
    // The order of the rows matters: 截屏 comes first and takes the screenshot that the share page
    // needs, since without one that page does not open.
    for (const Case& c : cases) {
        press(c.state);
        if (engine::GameObject* page = c.page()) {
            EXPECT_TRUE(page->activeSelf()) << c.state;
            // Closed again so that the next row's page is not opened on top of this one.
            page->SetActive(false);
        }
        if (c.logged) {
            EXPECT_EQ(Logged(c.logged), 1) << c.state;
        }
    }
    EXPECT_TRUE(plan->screenShot) << "截屏 took a screenshot";
    // The sign-in's callbacks only log.
    press("签到");
    plan->_Day7->Claim();
    // The first opening was in the loop and the second just before the claim, so both found the
    // day unclaimed and the total is 2.
    EXPECT_EQ(Logged("今日未领"), 2) << "still unclaimed at the second opening";
    EXPECT_EQ(Logged("领取金币:100"), 1);
    // The reward line is logged, yet the purse stays empty, because the panel hands the sign-in
    // callbacks that write to the log and do not pay.
    EXPECT_EQ(hud->FindObjectOfType<Inventories::Purse>()->GetCount(), 0) << "nothing paid";
    const auto lines = hud.world().log().Texts().size();
    // The log's length is taken just before, so even one added line would show that an unknown
    // state had been acted on.
    panel->GetComponent<UI::Test>()->Show("其他");
    EXPECT_EQ(hud.world().log().Texts().size(), lines) << "an unknown state does nothing";
}

}  // namespace
