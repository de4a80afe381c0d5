/*
 * Runs the skin shop in a small live world and checks what a purchase, a watched video or a direct
 * grant leaves behind on the spy. The fixture builds a new spy and page for each test. A test then
 * acts through an entry widget or the page and reads the outcome from the inventory, equipment and
 * purse. Widgets are bound to the page's own stock entries, so the stock has to be filled before a
 * widget is made. Saving, the choice of offers and the turning preview are checked here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Inventories/ItemTestKit.h"
#include "game/Inventories/Equipment.h"
#include "game/Inventories/Inventory.h"
#include "game/Inventories/Purse.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Saving/SaveCodec.h"
#include "game/UI/RotatePlayerUI.h"
#include "game/UI/SkinItem.h"
#include "game/UI/SkinPage.h"
#include "World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace {

using namespace VantorGame;
using UI::BuyMode;
using UI::SkinItem;
using UI::SkinPage;
using UI::StockItemConfig;

// A spy with inventory, equipment and purse, and a shop page over three skins: one for
// gold, one for videos, one by events.
class SkinShop : public ::testing::Test {
protected:
    void SetUp() override {
        // The assets come first because the stock entries below look them up by id, such as
        // "skin-Ninja".
        for (const char* name : {"Ninja", "Pirate", "Santa"})
            assets.Item(std::string("Skins/") + name, "SkinSuiteConfig", std::string("skin-") + name,
                        R"("allowedEquipLocation": "SkinSuit", "price": 120)");
        auto* spy = world.Create("Spy");
        inventory = spy->AddComponent<Inventories::Inventory>();
        equipment = spy->AddComponent<Inventories::Equipment>();
        purse = spy->AddComponent<Inventories::Purse>();
        page = world.Create("Shop")->AddComponent<SkinPage>();
        const BuyMode modes[] = {BuyMode::Gold, BuyMode::AD, BuyMode::Activity};
        const char* names[] = {"Ninja", "Pirate", "Santa"};
        for (int i = 0; i < 3; ++i) {
            StockItemConfig entry;
            entry.item = assets.Get(std::string("skin-") + names[i]);
            entry.BMode = modes[i];
            page->stockConfig.push_back(entry);
        }
        // The stock is filled before this first frame, so the page never runs a frame with an
        // empty shop.
        world.Step();
    }
    /// An entry widget bound to stock position `i`, with its video text.
    SkinItem* ItemFor(int i) {
        // The address given to SetData holds only until stockConfig reallocates, so don't resize
        // the stock while a widget is in use. The counter text is linked first because a test
        // reads "0/3" right after this returns, with no frame in between.
        auto* go = world.Create("Entry " + std::to_string(i));
        auto* item = go->AddComponent<SkinItem>();
        auto* counter = world.Create("Count", go)->AddComponent<engine::Text>();
        item->adCount.Reset(counter);
        item->SetData(&page->stockConfig[size_t(i)]);
        return item;
    }
    std::string VideoText(SkinItem* item) { return item->adCount->text; }
    bool Owns(int i) { return inventory->HasItem(page->stockConfig[size_t(i)].item); }

    // Declared before the world and so destroyed after it: the item assets still exist while the
    // world is torn down.
    itemtest::ItemAssets assets;
    engine::testing::World world;
    Inventories::Inventory* inventory = nullptr;
    Inventories::Equipment* equipment = nullptr;
    Inventories::Purse* purse = nullptr;
    SkinPage* page = nullptr;
};

TEST_F(SkinShop, BuyingWithMoneyNeedsTheWholePrice) {
    struct Case {
        float balance;
        bool bought;
        float after;
    };
    // The price is 120: the exact sum buys and leaves 0, one short is refused and keeps its 119,
    // and 500 leaves 380.
    const Case cases[] = {{120, true, 0}, {119, false, 119}, {500, true, 380}};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        page->stockConfig[size_t(i)].BMode = BuyMode::Gold;  // a fresh entry per case
        // UpdateCount takes a change, not a new balance, so the difference is passed: after the
        // second case leaves 119, the third adds 381 to reach 500.
        purse->UpdateCount(c.balance - purse->GetCount());
        SkinItem* item = ItemFor(i);
        item->OnButtonGoldClick();
        EXPECT_EQ(Owns(i), c.bought) << c.balance;
        EXPECT_FLOAT_EQ(purse->GetCount(), c.after) << c.balance;
    }
    EXPECT_TRUE(world.log().Contains("金币不够！"));
}

TEST_F(SkinShop, VideosCountUpToTheUnlock) {
    SkinItem* item = ItemFor(1);
    EXPECT_EQ(VideoText(item), "0/3");
    for (const char* expected : {"1/3", "2/3"}) {
        item->ADComplete();
        EXPECT_EQ(VideoText(item), expected);
        EXPECT_FALSE(Owns(1));
    }
    // Ownership comes with the third video and not before; the text must still show the full count
    // afterwards.
    item->ADComplete();
    EXPECT_EQ(VideoText(item), "3/3");
    EXPECT_TRUE(Owns(1));
}

TEST_F(SkinShop, ActivatingGrantsAndWearsOnlyWhatTheListHolds) {
    // Valid positions are 0 to 2, so these are one past the end and one before the start. Both
    // must return without granting a skin.
    page->ActivateSkinByIndex(3);
    page->ActivateSkinByIndex(-1);
    EXPECT_FALSE(Owns(0) || Owns(1) || Owns(2));
    EXPECT_TRUE(world.log().Contains("no stock entry at position 3"));
    page->ActivateSkinByName("Santa");
    EXPECT_TRUE(Owns(2));
    EXPECT_EQ(equipment->GetItemInSlot(Inventories::EquipLocation::SkinSuit), page->stockConfig[2].item);
    page->ActivateSkinByName("santa");  // names compare exactly
    // There is one suit slot, so wearing Ninja takes the place of Santa.
    page->ActivateSkinByIndex(0);
    EXPECT_TRUE(Owns(0));
    EXPECT_EQ(equipment->GetItemInSlot(Inventories::EquipLocation::SkinSuit), page->stockConfig[0].item);
    EXPECT_EQ(page->GetIndexByData(page->stockConfig[1].item), 1);
    EXPECT_EQ(page->GetIndexByData(nullptr), -1);
}

TEST_F(SkinShop, TheCountersRoundTripThroughTheSaveFile) {
    page->stockConfig[1].ADCount = 2;
    page->stockConfig[2].HasRecommend = true;
    page->stockConfig[0].Locked = true;
    auto bytes = Saving::EncodeSave(page->CaptureState());
    ASSERT_TRUE(bytes);
    auto decoded = Saving::DecodeSave(*bytes);
    ASSERT_FALSE(decoded.error);

    auto* fresh = world.Create("Shop 2")->AddComponent<SkinPage>();
    fresh->stockConfig = page->stockConfig;
    // Keeps the item and buy mode and puts the other fields back to their defaults, so a counter
    // or flag seen below can only have come from RestoreState.
    for (auto& e : fresh->stockConfig) e = StockItemConfig{e.item, e.BMode};
    fresh->RestoreState(decoded.value);
    EXPECT_EQ(fresh->stockConfig[1].ADCount, 2);
    EXPECT_TRUE(fresh->stockConfig[2].HasRecommend);
    EXPECT_TRUE(fresh->stockConfig[0].Locked);
    EXPECT_FALSE(fresh->stockConfig[1].Locked);

    // A longer saved list than the stock: the extra elements are ignored.
    fresh->stockConfig.resize(1);
    // Cleared first, so that finding it set again proves the second restore wrote it.
    fresh->stockConfig[0].Locked = false;
    fresh->RestoreState(decoded.value);
    EXPECT_TRUE(fresh->stockConfig[0].Locked);
    EXPECT_EQ(fresh->stockConfig.size(), 1u);
}

TEST_F(SkinShop, OfferCandidatesSkipOwnedAndOfferedEntriesWithinTheRange) {
    // Positions 3 to 14 become copies of Santa.
    page->stockConfig.resize(15, page->stockConfig[2]);
    page->stockConfig[10].HasRecommend = true;
    page->ActivateSkinByIndex(2);  // owns Santa, which every copy from 2 on holds
    page->stockConfig[12].item = page->stockConfig[0].item;
    // The range runs past the 15 entries and must stop at the end. Among 9 to 14 only position 12
    // holds a skin the spy lacks, and the result points into the stock itself, not at a copy.
    std::vector<StockItemConfig*> got = page->GetNotRecommendSkinSuitConfigs(9, 21);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], &page->stockConfig[12]);
    page->ReSetNotActivedSkinSuitConfigsRecommend();
    EXPECT_FALSE(page->stockConfig[10].HasRecommend);
    EXPECT_EQ(page->GetNotRecommendSkinSuitConfigs().size(), 3u);  // Ninja, Pirate, and Ninja at 12
}

TEST(RotatePlayerUI, TurnsAFixedStepPerFrameWhileHeld) {
    engine::testing::World world;
    auto* turn = world.Create("Preview")->AddComponent<UI::RotatePlayerUI>();
    // One call keeps the preview turning until Stop: 60 frames give 120 degrees, so a frame turns
    // it by 2, and 30 frames to the right take 60 back.
    turn->TurnLeft();
    world.Step(60);
    EXPECT_NEAR(turn->transform()->eulerAngles().y, 120.0f, 0.01f);
    turn->Stop();
    world.Step(10);
    EXPECT_NEAR(turn->transform()->eulerAngles().y, 120.0f, 0.01f);
    turn->TurnRight();
    world.Step(30);
    EXPECT_NEAR(turn->transform()->eulerAngles().y, 60.0f, 0.01f);
    turn->Reset();
    EXPECT_NEAR(turn->transform()->eulerAngles().y, 0.0f, 0.01f);
}

}  // namespace
