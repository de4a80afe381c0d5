// The skin shop in the real window, clicked with the mouse as a player does: the clicks
// go through SDL's event queue, the app's input and the interface's event system. From
// level 1's main page the skin button opens the shop, a held turn button turns the
// preview, and a skin is picked and bought with money; the picture shows it.
#include <SDL.h>

#include <algorithm>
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

// The preview's own lamps light the model for the shop; at their full strength a white suit
// washed out to flat white (a quarter of the Astronaut, most of the Chef's jacket). Dimmed
// to the icons' exposure, the suits keep their shading and a coloured skin its colours.
TEST_F(ShopInTheWindowTest, ThePreviewKeepsAWhiteSuitsShading) {
    ASSERT_TRUE(VantorGame::Core::StartAtLevel(world.engine(), 1));
    for (int i = 0; i < 200 && !(UIManager::Instance() && UIManager::Instance()->fsm &&
                                 UIManager::Instance()->fsm->CurrentState() == "主界面");
         ++i)
        Frames(1);
    Frames(30);
    Click(Under("MainPage/ShopButton"));
    ASSERT_EQ(UIManager::Instance()->fsm->CurrentState(), "游戏商店");
    engine::Transform* preview = Under("SkinShop/View/Preview");
    ASSERT_NE(preview, nullptr);
    auto corners = preview->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners();
    struct Case {
        const char* skin;
        float mostFlat;  // share of the model's pixels that may be flat white
    } cases[] = {{"Astronaut", 0.06f}, {"Chef", 0.12f}, {"Clown", 0.03f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        int index = -1;
        for (size_t i = 0; i < Shop()->stockConfig.size(); ++i)
            if (Shop()->stockConfig[i].sName() == c.skin) index = int(i);
        ASSERT_GE(index, 0);
        Click(Shop()->skinView->GetList()[size_t(index)]->transform());
        Frames(2);
        const engine::Picture shot = app.Capture();
        const auto picture = std::filesystem::temp_directory_path() / (std::string("vantor_preview_") + c.skin + ".png");
        shot.SavePng(picture.string());
        // The model: what stands out bright against the dark backdrop.
        int model = 0, flat = 0;
        for (int y = int(corners[0].y); y < int(corners[2].y); ++y)
            for (int x = int(corners[0].x); x < int(corners[2].x); ++x) {
                const uint8_t* px = shot.At(x, shot.height - 1 - y);
                if (std::max({px[0], px[1], px[2]}) <= 120) continue;
                ++model;
                flat += std::min({px[0], px[1], px[2]}) >= 250;
            }
        EXPECT_GT(model, 1500) << "the model is lit: see " << picture.string();
        EXPECT_LT(flat, int(c.mostFlat * float(model))) << flat << " of " << model << " pixels flat white; see "
                                                        << picture.string();
    }
}

}  // namespace
}  // namespace vantor
