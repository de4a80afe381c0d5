// The skin shop played as a player does, on the shipped data, with taps on the screen: a
// new game wears the default skin, owned; the main page's skin button opens the shop; the
// turn button turns the preview; a skin bought with money costs its price and is worn in
// the next level and after a restart; a video skin unlocks over three videos whose count
// is saved at each video and goes on into the next level and after a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "game/Control/SkinSuiteController.h"
#include "game/Core/GameStart.h"
#include "game/Inventories/Equipment.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Inventories/Inventory.h"
#include "game/Inventories/Purse.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Levels/LevelsManager.h"
#include "game/Levels/SavingWrapper.h"
#include "game/Managers/UIManager.h"
#include "game/Saving/SaveCodec.h"
#include "game/Services/IronManager.h"
#include "game/Services/ShowRewardedVideoScript.h"
#include "game/UI/AvatarUI.h"
#include "game/UI/RotatePlayerUI.h"
#include "game/UI/SkinItem.h"
#include "game/UI/SkinPage.h"
#include "game/UI/SkinView.h"
#include "game/VantorGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataFiles.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Input.h"
#include "engine/services/RecordingProviders.h"
#include "engine/services/Services.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace VantorGame;
using Managers::UIManager;

const std::string kAssets = std::string(VANTOR_SOURCE_DIR) + "/assets";

class ShopPlay : public ::testing::Test {
protected:
    ShopPlay() {
        std::vector<engine::LoadError> errors;
        engine::LoadLayerTable(kAssets, errors);
        Inventories::InventoryItem::ResetCatalogue();
        auto a = std::make_unique<engine::RecordingAdsProvider>();
        ads = a.get();
        engine::Services::SetAds(std::move(a));
        Services::ShowRewardedVideoScript::ResetPending();
        Services::IronManager::Instance()->Init();
        UIManager::CurrentLevelPlayCount = 1;
        engine::Input::Reset();
    }
    ~ShopPlay() override {
        engine::Input::Reset();
        UIManager::CurrentLevelPlayCount = 1;
        Services::ShowRewardedVideoScript::ResetPending();
        engine::Services::Reset();
        Inventories::InventoryItem::ResetCatalogue();
    }

    /// Steps until the level's interface stands on its main page.
    void WaitForMainPage() {
        for (int i = 0; i < 300; ++i) {
            g.Step();

            auto* w = g->FindObjectOfType<Levels::SavingWrapper>();
            auto* ui = UIManager::Instance();
            if (w && !w->IsChangingScene() && ui && ui->fsm && ui->fsm->CurrentState() == "主界面") break;
        }
        ASSERT_NE(UIManager::Instance(), nullptr);
        ASSERT_EQ(UIManager::Instance()->fsm->CurrentState(), "主界面");
        g.Step(30);  // the screen fades in, and holds touches until it has
    }
    /// A new run of the app continuing the saved game: quit (which saves), then continue.
    void Restart() {
        g->SendApplicationQuit();
        UIManager::CurrentLevelPlayCount = 1;
        Wrapper()->ContinueGame();
        WaitForMainPage();
    }
    Levels::SavingWrapper* Wrapper() { return g->FindObjectOfType<Levels::SavingWrapper>(); }
    engine::Transform* Under(const std::string& path) {
        engine::Transform* t = UIManager::Instance()->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    static engine::Vector2 Centre(engine::Transform* t) {
        auto* rect = t->gameObject()->GetComponent<engine::RectTransform>();
        auto c = rect->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    void Press(engine::Transform* t, int frames = 0) {
        ASSERT_NE(t, nullptr);
        auto* events = g->GetSubsystem<engine::EventSystem>();
        const engine::Vector2 at = Centre(t);
        events->QueuePointer(0, at, engine::PointerAction::Down);
        g.Step();
        for (int i = 0; i < frames; ++i) g.Step();
        events->QueuePointer(0, at, engine::PointerAction::Up);
        g.Step();
    }
    void Tap(const std::string& path) { Press(Under(path)); }

    UI::SkinPage* Shop() { return UIManager::Instance()->skinPage.Get(); }
    int IndexOf(const std::string& name) {
        auto& stock = Shop()->stockConfig;
        for (size_t i = 0; i < stock.size(); ++i)
            if (stock[i].sName() == name) return int(i);
        ADD_FAILURE() << "no stock entry " << name;
        return 0;
    }
    UI::SkinItem* Entry(const std::string& name) { return Shop()->skinView->GetList()[size_t(IndexOf(name))].Get(); }
    engine::Transform* InEntry(const std::string& name, const char* path) { return Entry(name)->transform()->Find(path); }
    bool Shown(engine::Transform* t) { return t && t->gameObject()->activeInHierarchy(); }
    engine::GameObject* Spy() { return g->FindWithTag("Player"); }
    std::string Worn() {
        auto* c = Spy()->GetComponent<Control::SkinSuiteController>();
        return c && c->currentSkinSuiteConfig ? c->currentSkinSuiteConfig->name : "";
    }
    bool Owns(const std::string& name) {
        return Spy()->GetComponent<Inventories::Inventory>()->HasItem(Shop()->stockConfig[size_t(IndexOf(name))].item);
    }
    Inventories::Purse* Purse() { return Spy()->GetComponent<Inventories::Purse>(); }
    /// The video count of stock entry `index` in the save file on disk.
    int SavedVideos(int index) {
        const std::string file = (engine::DataDir::Path() / (Wrapper()->GetCurrentSave() + ".sav")).string();
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        auto decoded = Saving::DecodeSave(bytes.str());
        EXPECT_FALSE(decoded.error) << file;
        const Saving::SaveValue* shop = decoded.value.Find("skin-shop");
        const Saving::SaveValue* page = shop ? shop->Find("VantorGame.UI.SkinPage") : nullptr;
        if (!page || !page->IsSequence() || size_t(index) >= page->Elements().size()) return -1;
        const Saving::SaveValue* count = page->Elements()[size_t(index)].Find("ADCount");
        return count && count->GetInt() ? *count->GetInt() : -1;
    }

    engine::testing::GameWorld g{VantorGame::RegisterAll, kAssets, 1.0f / 60.0f};
    engine::RecordingAdsProvider* ads = nullptr;
};

TEST_F(ShopPlay, ASkinBoughtWithMoneyIsWornInTheNextLevelAndAfterARestart) {
    ASSERT_TRUE(Core::StartAtLevel(g.engine(), 1));
    WaitForMainPage();
    EXPECT_EQ(Worn(), "Agent") << "a new game wears the default skin";

    Tap("MainPage/ShopButton");
    ASSERT_EQ(UIManager::Instance()->fsm->CurrentState(), "游戏商店");
    EXPECT_TRUE(Owns("Agent")) << "the default skin is the player's";
    EXPECT_TRUE(Entry("Agent")->IsOn());
    EXPECT_TRUE(Shown(InEntry("Agent", "Holder/Unlock/Equipped"))) << "the equipped mark";

    // Holding the turn button turns the preview a fixed step per frame.
    auto* turn = Shop()->aUI->gameObject()->GetComponentInChildren<UI::RotatePlayerUI>();
    ASSERT_NE(turn, nullptr);
    const engine::Quaternion before = turn->transform()->rotation();
    Press(Under("SkinShop/View/TurnLeft"), 29);  // down for 30 frames
    const float turned = glm::degrees(glm::angle(glm::inverse(before) * turn->transform()->rotation()));
    EXPECT_NEAR(turned, 2.0f * 30, 0.5f) << "held for 30 frames at 2 degrees a frame";
    g.Step(5);
    EXPECT_EQ(turn->turnDir, 0) << "released: it stops";

    // A skin for money: picked (a try-on), then bought for its price.
    const float price = Shop()->stockConfig[size_t(IndexOf("Ninja"))].price();
    Purse()->UpdateCount(price + 40 - Purse()->GetCount());
    Press(Entry("Ninja")->transform());
    EXPECT_EQ(Worn(), "Ninja") << "picking an entry tries it on";
    EXPECT_FALSE(Owns("Ninja"));
    Press(InEntry("Ninja", "Holder/Gold/Buy"));
    EXPECT_TRUE(Owns("Ninja"));
    EXPECT_FLOAT_EQ(Purse()->GetCount(), 40) << "the balance drops by the price";
    EXPECT_EQ(Under("SkinShop/View/ShopBalance/Amount")->gameObject()->GetComponent<engine::Text>()->text, "40");
    EXPECT_TRUE(Shown(InEntry("Ninja", "Holder/Unlock/Equipped")));
    EXPECT_FALSE(Shown(InEntry("Agent", "Holder/Unlock/Equipped")));
    EXPECT_TRUE(Shown(InEntry("Agent", "Holder/Unlock/Owned")));

    // Too little money for the next one: the bubble, nothing bought.
    Press(Entry("Cowboy")->transform());
    Press(InEntry("Cowboy", "Holder/Gold/Buy"));
    EXPECT_FALSE(Owns("Cowboy"));
    EXPECT_FLOAT_EQ(Purse()->GetCount(), 40);
    EXPECT_TRUE(g.log().Contains("金币不够！"));
    Press(Entry("Ninja")->transform());
    Tap("SkinShop/View/Back");
    ASSERT_EQ(UIManager::Instance()->fsm->CurrentState(), "主界面");

    Wrapper()->NextLevel();
    WaitForMainPage();
    EXPECT_EQ(Levels::LevelsManager::Instance()->CurrentLevelIndex(), 2);
    EXPECT_EQ(Worn(), "Ninja") << "the next level";
    EXPECT_FLOAT_EQ(Purse()->GetCount(), 40);

    Restart();
    EXPECT_EQ(Worn(), "Ninja") << "after a restart";
    Tap("MainPage/ShopButton");
    EXPECT_TRUE(Entry("Ninja")->IsOn()) << "the shop opens on the skin worn";
    EXPECT_TRUE(Shown(InEntry("Ninja", "Holder/Unlock/Equipped")));
    EXPECT_TRUE(Owns("Agent") && Owns("Ninja") && !Owns("Cowboy"));
}

TEST_F(ShopPlay, AVideoSkinUnlocksOverThreeVideosCountedAcrossARestart) {
    ASSERT_TRUE(Core::StartAtLevel(g.engine(), 1));
    WaitForMainPage();
    Tap("MainPage/ShopButton");
    const int astronaut = IndexOf("Astronaut");
    auto watch = [&] {
        Press(InEntry("Astronaut", "Holder/AD/Watch"));
        ads->FinishRewarded();
        g.Step();
    };
    auto videoText = [&] { return InEntry("Astronaut", "Holder/AD/Watch/Count")->gameObject()->GetComponent<engine::Text>()->text; };
    EXPECT_EQ(videoText(), "0/3");
    watch();
    EXPECT_EQ(videoText(), "1/3");
    EXPECT_EQ(SavedVideos(astronaut), 1) << "each paid-out video saves the game";
    // A video closed early counts nothing.
    Press(InEntry("Astronaut", "Holder/AD/Watch"));
    ads->CloseRewarded();
    g.Step();
    EXPECT_EQ(videoText(), "1/3");
    watch();
    EXPECT_EQ(videoText(), "2/3");
    EXPECT_EQ(SavedVideos(astronaut), 2);
    EXPECT_FALSE(Owns("Astronaut"));

    Tap("SkinShop/View/Back");
    Wrapper()->NextLevel();
    WaitForMainPage();
    Tap("MainPage/ShopButton");
    EXPECT_EQ(videoText(), "2/3") << "the count goes on into the next level";

    Restart();
    Tap("MainPage/ShopButton");
    EXPECT_EQ(videoText(), "2/3") << "the count survives a restart";
    watch();
    EXPECT_TRUE(Owns("Astronaut"));
    EXPECT_TRUE(Shown(InEntry("Astronaut", "Holder/Unlock")));
    EXPECT_EQ(Shop()->stockConfig[size_t(astronaut)].ADCount, 3);
    Press(Entry("Astronaut")->transform());
    Tap("SkinShop/View/Back");
    Wrapper()->NextLevel();
    WaitForMainPage();
    EXPECT_EQ(Worn(), "Astronaut");
}

// Trying on a skin not owned and leaving the shop puts back the skin the player owns and
// wore: play goes on in it, and the next level does not fall back to the default.
TEST_F(ShopPlay, LeavingTheShopAfterATryOnWearsTheOwnedSkinAgain) {
    ASSERT_TRUE(Core::StartAtLevel(g.engine(), 1));
    WaitForMainPage();
    Tap("MainPage/ShopButton");
    Purse()->UpdateCount(Shop()->stockConfig[size_t(IndexOf("Pirate"))].price());
    Press(Entry("Pirate")->transform());
    Press(InEntry("Pirate", "Holder/Gold/Buy"));
    Press(Entry("Cowboy")->transform());
    EXPECT_EQ(Worn(), "Cowboy");
    Tap("SkinShop/View/Back");
    EXPECT_EQ(Worn(), "Pirate");
    Wrapper()->NextLevel();
    WaitForMainPage();
    EXPECT_EQ(Worn(), "Pirate");
}

}  // namespace
