// The shipped shop page (prefabs/ui/SkinShop) over a spy: selection when the page opens
// again, the preview's dance after a pick, and what each entry shows for its state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/Inventories/EquipLocation.h"
#include "game/Inventories/EquipableItem.h"
#include "game/Inventories/Equipment.h"
#include "game/Inventories/Inventory.h"
#include "game/Inventories/InventoryItem.h"
#include "game/Inventories/SkinSuite.h"
#include "game/UI/AvatarUI.h"
#include "game/UI/SkinItem.h"
#include "game/UI/SkinPage.h"
#include "game/UI/SkinView.h"
#include "tests/game/UI/ShippedHud.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace VantorGame;
using Inventories::EquipLocation;

class ShopPage : public ::testing::Test {
protected:
    void SetUp() override {
        Inventories::InventoryItem::ResetCatalogue();
        spy = hud.world().Create("Player");
        spy->tag = "Player";
        inventory = spy->AddComponent<Inventories::Inventory>();
        equipment = spy->AddComponent<Inventories::Equipment>();
        page = hud.Spawn("prefabs/ui/SkinShop")->GetComponent<UI::SkinPage>();
        ASSERT_NE(page, nullptr);
        page->skinView->OnItemSelected.AddListener([this](UI::StockItemConfig* d) { picked.push_back(d->sName()); });
        hud.Step();
    }
    void TearDown() override { Inventories::InventoryItem::ResetCatalogue(); }
    UI::StockItemConfig& Stock(int i) { return page->stockConfig[size_t(i)]; }
    UI::SkinItem* Entry(int i) { return page->skinView->GetList()[size_t(i)].Get(); }
    bool Shown(int i, const char* path) {
        engine::Transform* t = Entry(i)->transform()->Find(path);
        return t && t->gameObject()->activeInHierarchy();
    }
    void Own(int i) { inventory->AddToFirstEmptySlot(Stock(i).item, 1); }
    void Wear(int i) {
        equipment->AddItem(EquipLocation::SkinSuit, std::dynamic_pointer_cast<Inventories::EquipableItem>(Stock(i).item));
    }

    hudtest::ShippedHud hud;
    engine::GameObject* spy = nullptr;
    Inventories::Inventory* inventory = nullptr;
    Inventories::Equipment* equipment = nullptr;
    UI::SkinPage* page = nullptr;
    std::vector<std::string> picked;
};

// The page selects the worn skin when it opens; opening it again on the same skin finds
// that entry on already and raises nothing.
TEST_F(ShopPage, OpeningAgainOnTheWornSkinRaisesNoSelection) {
    Own(0);
    Wear(0);
    page->Show();
    EXPECT_EQ(picked, std::vector<std::string>{"Agent"}) << "the first opening selects the worn skin";
    page->Hide();
    page->Show();
    EXPECT_EQ(picked.size(), 1u) << "reopened on the same skin: the toggle is on already";

    Own(2);
    Entry(2)->Toggle(true);
    EXPECT_EQ(picked, (std::vector<std::string>{"Agent", "Cowboy"}));
    EXPECT_EQ(equipment->GetItemInSlot(EquipLocation::SkinSuit), Stock(2).item);
    EXPECT_FALSE(Entry(0)->IsOn()) << "one entry on at a time";
    page->Hide();
    page->Show();
    EXPECT_EQ(picked.size(), 2u);
    EXPECT_TRUE(Entry(2)->IsOn());

    // Selecting what the list does not hold selects nothing.
    page->skinView->SetSelectIndex(-1);
    page->skinView->SetSelectIndex(int32_t(page->stockConfig.size()));
    EXPECT_EQ(picked.size(), 2u);
    EXPECT_TRUE(Entry(2)->IsOn());
}

// A pick puts the skin on the preview, which dances once the frame is over.
TEST_F(ShopPage, APickedSkinDancesOnThePreview) {
    page->Show();
    hud.Step(3);
    UI::AvatarUI* preview = page->aUI.Get();
    ASSERT_NE(preview, nullptr);
    Entry(5)->Toggle(true);
    ASSERT_NE(preview->CurrentSkinSuite(), nullptr);
    auto* animator = preview->CurrentSkinSuite()->gameObject()->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->HasParameter("Dance"));
    std::vector<std::string> states;
    animator->onStateEntered.AddListener([&](const std::string& s) { states.push_back(s); });
    for (int i = 0; i < 30 && std::find(states.begin(), states.end(), "Dance") == states.end(); ++i) hud.Step();
    EXPECT_NE(std::find(states.begin(), states.end(), "Dance"), states.end()) << "the preview dances";
}

// What an entry shows: the panel of its state, the price or the video count, the lock
// badge on a locked entry not owned, and the equipped mark on the owned entry worn.
TEST_F(ShopPage, EachEntryShowsItsStateAtAGlance) {
    Own(0);
    Own(16);  // an event skin, granted
    Wear(0);
    page->Show();
    struct Case {
        int entry;
        const char* panel;
        const char* mark;  // shown inside the panel, or null
        bool lock;
    } cases[] = {
        {0, "Holder/Unlock", "Holder/Unlock/Equipped", false},
        {1, "Holder/Gold", "Holder/Gold/Buy", false},
        {4, "Holder/AD", "Holder/AD/Watch", false},
        {16, "Holder/Unlock", "Holder/Unlock/Owned", false},
        {17, "Holder/Activity", nullptr, true},
    };
    const char* panels[] = {"Holder/Unlock", "Holder/Gold", "Holder/AD", "Holder/Activity"};
    for (const Case& c : cases) {
        SCOPED_TRACE(Stock(c.entry).sName());
        for (const char* p : panels) EXPECT_EQ(Shown(c.entry, p), std::string(p) == c.panel) << p;
        if (c.mark) {
            EXPECT_TRUE(Shown(c.entry, c.mark));
        }
        EXPECT_EQ(Shown(c.entry, "Lock"), c.lock);
        EXPECT_NE(Entry(c.entry)->img.Get(), nullptr);
        EXPECT_EQ(Entry(c.entry)->img->sprite, Stock(c.entry).UISprite()) << "the picture is the skin's icon";
        EXPECT_TRUE(Stock(c.entry).UISprite()) << "every skin has its icon";
    }
    EXPECT_FALSE(Shown(16, "Holder/Unlock/Equipped")) << "owned but not worn";
    EXPECT_EQ(Entry(1)->cost->text, std::to_string(int(Stock(1).price())));
    EXPECT_EQ(Entry(4)->adCount->text, "0/3");

    // Wearing another owned skin moves the equipped mark.
    Entry(16)->Toggle(true);
    EXPECT_TRUE(Shown(16, "Holder/Unlock/Equipped"));
    EXPECT_FALSE(Shown(0, "Holder/Unlock/Equipped"));
    EXPECT_TRUE(Shown(0, "Holder/Unlock/Owned"));
}

}  // namespace
