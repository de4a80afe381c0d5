// The interface's pages drawn offscreen over a plain backdrop must match their committed
// reference pictures (tests/app/reference/page_*.png). VANTOR_UPDATE_REFERENCE=1
// (tools/update_reference_pictures) rewrites them; look at them before committing.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "OffscreenApp.h"
#include "TempFolder.h"
#include "TestClock.h"
#include "game/UI/RateUI.h"
#include "game/UI/CaptureScreens.h"
#include "game/UI/PlanManager.h"
#include "game/Levels/AppVars.h"
#include "engine/ui/Button.h"
#include "engine/tween/TweenSystem.h"
#include "game/Localization/LocalizationManager.h"
#include "game/Managers/UIManager.h"
#include "game/VantorGame.h"
#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Prefab.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Light.h"
#include "engine/render/Picture.h"
#include "engine/tween/TweenSystem.h"

namespace vantor {
namespace {

using VantorGame::Managers::UIManager;

constexpr int Tolerance = 6;

class PagesPictureTest : public testing::OffscreenApp {
protected:
    /// The language the pages are drawn in (the references are in Chinese).
    virtual const char* Language() const { return "zh_CN"; }

    void SetUp() override {
        engine::Language::SetOverride(Language());
        VantorGame::Localization::LocalizationManager::ResetInstance();
        VantorGame::RegisterAll(components, assetTypes);
        db = std::make_unique<engine::AssetDatabase>(std::string(VANTOR_SOURCE_DIR) + "/assets", &components,
                                                     &assetTypes);
        engine::UseAssetsRoot(*db, db->Root());
        db->MakeCurrent();
        OffscreenApp::SetUp();
        // Pop-ups scale in with tweens.
        world->AddSubsystem<engine::TweenSystem>();
        // A plain backdrop, so only the page is judged.
        auto* look = world.Create("Look")->AddComponent<engine::RenderSettings>();
        look->look.skyGradient = false;
        engine::GameObject* camera = world.Create("Main Camera");
        camera->tag = "MainCamera";
        // Looking down at the ground ahead, as a level's camera does.
        camera->transform()->SetPosition({0, 10, -4});
        camera->transform()->SetRotation(engine::math::Euler(60, 0, 0));
        camera->AddComponent<engine::Camera>()->backgroundColor = engine::Color(0.36f, 0.47f, 0.42f, 1);
        world->BeginBatch();
        engine::GameObject* stage = Spawn("prefabs/ui/WeaponStage");
        world.Create("Sun")->AddComponent<engine::Light>();
        ui = Spawn("prefabs/ui/UI")->GetComponent<UIManager>();
        ui->avatarStage = engine::Ref<engine::Transform>(stage->transform());
        world->EndBatch();
        Frames(2);
    }
    void TearDown() override {
        OffscreenApp::TearDown();
        VantorGame::Localization::LocalizationManager::ResetInstance();
        engine::Language::SetOverride("");
        engine::AssetDatabase::Global().MakeCurrent();
    }
    engine::GameObject* Spawn(const std::string& path) {
        auto prefab = db->LoadPrefab(path);
        EXPECT_TRUE(prefab) << path;
        return prefab ? prefab->Instantiate(world.engine()) : nullptr;
    }

    /// Compares this frame with tests/app/reference/page_<name>.png.
    void ExpectPicture(const std::string& name) {
        engine::Picture shot = app.Capture();
        const std::string reference = std::string(VANTOR_SOURCE_DIR) + "/tests/app/reference/page_" + name + ".png";
        const char* update = std::getenv("VANTOR_UPDATE_REFERENCE");
        if (update && std::string(update) == "1") {
            ASSERT_TRUE(shot.SavePng(reference));
            return;
        }
        std::string error;
        engine::Picture want = engine::Picture::LoadFile(reference, &error);
        ASSERT_FALSE(want.empty()) << error;
        engine::PictureDiff diff = engine::ComparePictures(shot, want, Tolerance);
        EXPECT_TRUE(diff.sameSize);
        if (diff.pixelsOver > 0) {
            auto actual = std::filesystem::temp_directory_path() / ("vantor_page_" + name + ".png");
            shot.SavePng(actual.string());
            ADD_FAILURE() << name << ": " << diff.pixelsOver << " pixels differ by more than " << Tolerance
                          << " (worst " << diff.maxChannelDelta << "); this run's picture: " << actual.string();
        }
    }

    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    std::unique_ptr<engine::AssetDatabase> db;
    UIManager* ui = nullptr;
};

TEST_F(PagesPictureTest, EveryPageMatchesItsPicture) {
    struct Case {
        const char* name;
        const char* state;
        std::function<void(UIManager&)> open;
        /// Frames before the picture: a pop-up scales in over 0.2 s.
        int settle = 2;
    } cases[] = {
        {"main", "主界面", [](UIManager&) {}},
        {"boss", "首领警报", [](UIManager& u) { u.fsm->Fire("BossAlert"); }},
        {"shop", "游戏商店", [](UIManager& u) { u.OpenShopPage(); }},
        {"branch", "分支界面",
         [](UIManager& u) {
             // Two ways, left and right of the screen's middle line, a little ahead.
             u.fsm->Fire("LevelStart");
             u.ShowBranchPageAt([](int32_t) {}, {engine::Vector3(-3, 0, 8), engine::Vector3(3, 0, 8)});
         }},
        {"revive", "复活界面",
         [](UIManager& u) {
             u.fsm->Fire("LevelStart");
             u.ShowReviveUI();
         }},
        {"won", "关卡胜利",
         [](UIManager& u) {
             u.fsm->Fire("LevelStart");
             u.fsm->Fire("LevelWin");
         },
         20},
        {"wheel", "主界面", [](UIManager& u) { u.ShowLotter(); }, 20},
        {"chests", "主界面", [](UIManager& u) { u.ShowLotter2(); }, 20},
        {"online", "主界面", [](UIManager& u) { u.ShowOnlineUI(); }, 2},
        {"failed", "关卡失败",
         [](UIManager& u) {
             u.fsm->Fire("LevelStart");
             u.fsm->Fire("LevelFail");
         }},
        // The skin offer before a level after a level end, the offered skin turning live.
        {"offer", "关卡开始",
         [](UIManager& u) {
             UIManager::CurrentLevelPlayCount = 0;
             u.fsm->Fire("LevelStart");
         },
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each page from a fresh interface of a fresh run, as each level brings its own.
        UIManager::CurrentLevelPlayCount = 1;
        ui->fsm->Fire("MainPage");
        Frames(1);
        c.open(*ui);
        ASSERT_EQ(ui->fsm->CurrentState(), c.state);
        Frames(c.settle);
        ExpectPicture(c.name);
        if (HasFatalFailure()) return;
        engine::Destroy(ui->gameObject());
        Frames(1);
        // The next interface opens as the first of a run (no reward box for a level's end).
        UIManager::CurrentLevelPlayCount = 1;
        world->BeginBatch();
        engine::GameObject* stage = world->Find("WeaponStage(Clone)");
        ui = Spawn("prefabs/ui/UI")->GetComponent<UIManager>();
        if (stage) ui->avatarStage = engine::Ref<engine::Transform>(stage->transform());
        world->EndBatch();
        Frames(2);
    }
}

class EnglishPagesPictureTest : public PagesPictureTest {
protected:
    const char* Language() const override { return "en"; }
};

// The same main page with every text from the English table.
TEST_F(EnglishPagesPictureTest, MainPageMatchesItsPicture) {
    ASSERT_EQ(ui->fsm->CurrentState(), "主界面");
    ExpectPicture("main_en");
}

// The daily pop-ups over the main page, in both languages: the seven-day sign-in on its
// third day with the day claimed, the rating and share offer, and the share page with
// the screenshot it took.
void ExpectDailyPopUps(PagesPictureTest& t, UIManager*& ui, const std::string& suffix,
                       const std::function<void(const std::string&)>& expect, const std::function<void(int)>& frames) {
    engine::testing::ScopedDataDir data;
    engine::testing::ScopedClock clock(8 * 3600);
    auto* vars = ui->gameObject()->GetEngine()->CreateGameObject("AppVars")->AddComponent<VantorGame::Levels::AppVars>();
    for (int day : {1, 2, 3}) {
        clock.SetLocal(2026, 12, day, 10, 0, 0);
        ui->ShowSignIn();
        frames(1);
    }
    frames(20);
    expect("signin" + suffix);
    (void)t;
    auto* signIn = ui->transform()->Find("Popups/SignIn");
    signIn->Find("Card/ButtonGet")->gameObject()->GetComponent<engine::Button>()->Press();
    frames(2);
    expect("signin_claimed" + suffix);
    signIn->Find("Card/ButtonClose")->gameObject()->GetComponent<engine::Button>()->Press();
    ui->ShowShareUI();
    frames(20);
    expect("rate" + suffix);
    ui->rateUI->rateBtn1->Press();
    frames(20);
    expect("share" + suffix);
    // Back on the main page, the pop-ups met: their buttons show beside the level.
    VantorGame::UI::PlanManager::Instance()->_CaptureScreens->_ButtonBack->Press();
    vars->hasShowLottery = true;
    ui->OpenShopPage();
    ui->OpenMainPage();
    frames(2);
    expect("main_daily" + suffix);
    engine::Destroy(vars->gameObject());
    frames(1);
}

TEST_F(PagesPictureTest, DailyPopUpsMatchTheirPictures) {
    // The pop-ups grow in with a tween.
    world->AddSubsystem<engine::TweenSystem>();
    ExpectDailyPopUps(
        *this, ui, "", [this](const std::string& n) { ExpectPicture(n); }, [this](int n) { Frames(n); });
}

TEST_F(EnglishPagesPictureTest, DailyPopUpsMatchTheirPictures) {
    world->AddSubsystem<engine::TweenSystem>();
    ExpectDailyPopUps(
        *this, ui, "_en", [this](const std::string& n) { ExpectPicture(n); }, [this](int n) { Frames(n); });
}

}  // namespace
}  // namespace vantor
