// The skin shop in the real window, clicked with the mouse as a player does: the clicks
// go through SDL's event queue, the app's input and the interface's event system. From
// level 1's main page the skin button opens the shop, a held turn button turns the
// preview, and a skin is picked and bought with money; the picture shows it.
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "OffscreenApp.h"
#include "ShippedGame.h"
#include "TempFolder.h"
#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/platform/Input.h"
#include "engine/services/RecordingProviders.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "game/Control/SkinSuiteController.h"
#include "game/Core/GameStart.h"
#include "game/Inventories/Inventory.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Inventories/Purse.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Managers/UIManager.h"
#include "game/Services/IronManager.h"
#include "game/UI/AvatarUI.h"
#include "game/UI/RotatePlayerUI.h"
#include "game/UI/SkinItem.h"
#include "game/UI/SkinPage.h"
#include "game/UI/SkinView.h"
#include "game/VantorGame.h"

namespace vantor {
namespace {

using VantorGame::Managers::UIManager;

class ShopInTheWindowTest : public testing::OffscreenApp {
protected:
    void SetUp() override {
        testing::UseShippedGame(world.engine());
        VantorGame::Inventories::InventoryItem::ResetCatalogue();
        engine::Services::SetAds(std::make_unique<engine::RecordingAdsProvider>());
        VantorGame::Services::IronManager::Instance()->Init();
        UIManager::CurrentLevelPlayCount = 1;
        engine::Input::Reset();
        Open(false);
    }
    void TearDown() override {
        OffscreenApp::TearDown();
        engine::Input::Reset();
        engine::Services::Reset();
        VantorGame::Inventories::InventoryItem::ResetCatalogue();
    }
    /// A left click (or a press held for `frames`) on the middle of a widget, in window
    /// pixels counted from the top as SDL gives them.
    void Click(engine::Transform* t, int frames = 0) {
        ASSERT_NE(t, nullptr);
        auto c = t->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const int x = int((c[0].x + c[2].x) * 0.5f);
        const int y = engine::Screen::height() - int((c[0].y + c[2].y) * 0.5f);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        Frames(1 + frames);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        Frames(2);
    }
    engine::Transform* Under(const char* path) { return UIManager::Instance()->transform()->Find(path); }
    VantorGame::UI::SkinPage* Shop() { return UIManager::Instance()->skinPage.Get(); }

    engine::testing::ScopedDataDir data;
};

TEST_F(ShopInTheWindowTest, TheSkinButtonOpensTheShopWhereAClickBuysAndWearsASkin) {
    ASSERT_TRUE(VantorGame::Core::StartAtLevel(world.engine(), 1));
    for (int i = 0; i < 200 && !(UIManager::Instance() && UIManager::Instance()->fsm &&
                                 UIManager::Instance()->fsm->CurrentState() == "主界面");
         ++i)
        Frames(1);
    Frames(30);  // the fade in
    ASSERT_EQ(UIManager::Instance()->fsm->CurrentState(), "主界面");

    Click(Under("MainPage/ShopButton"));
    ASSERT_EQ(UIManager::Instance()->fsm->CurrentState(), "游戏商店");

    auto* turn = Shop()->aUI->gameObject()->GetComponentInChildren<VantorGame::UI::RotatePlayerUI>();
    const engine::Quaternion before = turn->transform()->rotation();
    Click(Under("SkinShop/View/TurnRight"), 20);
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(before) * turn->transform()->rotation())), 30.0f)
        << "the held turn button turns the preview";

    engine::GameObject* spy = world->FindWithTag("Player");
    auto* purse = spy->GetComponent<VantorGame::Inventories::Purse>();
    const auto& pirate = Shop()->stockConfig[3];
    ASSERT_EQ(pirate.sName(), "Pirate");
    purse->UpdateCount(pirate.price() + 25 - purse->GetCount());
    VantorGame::UI::SkinItem* entry = Shop()->skinView->GetList()[3].Get();
    Click(entry->transform());
    Click(entry->transform()->Find("Holder/Gold/Buy"));
    EXPECT_TRUE(spy->GetComponent<VantorGame::Inventories::Inventory>()->HasItem(pirate.item));
    EXPECT_FLOAT_EQ(purse->GetCount(), 25);
    EXPECT_EQ(spy->GetComponent<VantorGame::Control::SkinSuiteController>()->currentSkinSuiteConfig->name, "Pirate");
    EXPECT_TRUE(entry->transform()->Find("Holder/Unlock/Equipped")->gameObject()->activeInHierarchy());

    Frames(2);
    const auto picture = std::filesystem::temp_directory_path() / "vantor_shop_window.png";
    app.Capture().SavePng(picture.string());
    Click(Under("SkinShop/View/Back"));
    EXPECT_EQ(UIManager::Instance()->fsm->CurrentState(), "主界面") << "see " << picture.string();
}

}  // namespace
}  // namespace vantor
