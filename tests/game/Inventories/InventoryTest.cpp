/*
 * Exercises the slot inventory: where added units land, when an add is refused, and how the slots
 * come through a save and a restore. The fixture puts one inventory on a player object and counts
 * its announcements, so a test can check both the slots and how often a change was reported. Two
 * small stores play the components on the same object that are offered units before the slots are.
 * The saving tests build on the same fixture and add item files, because a restore has to turn
 * saved identifiers back into items.
 */
#include <gtest/gtest.h>

#include "game/Inventories/IItemStore.h"
#include "game/Inventories/Inventory.h"
#include "game/Inventories/InventoryItem.h"
#include "ItemTestKit.h"
#include "World.h"

using namespace VantorGame::Inventories;
using VantorGame::Saving::SaveKind;
using VantorGame::Saving::SaveValue;

namespace {

// Makes a new object on each call, and the inventory compares objects rather than identifiers, so
// two items made with the same id are different to it. Slots do not keep an item alive: the test
// has to hold the returned pointer for as long as it expects the slot to be filled.
std::shared_ptr<InventoryItem> MakeItem(const std::string& id, bool stackable = false) {
    auto item = std::make_shared<InventoryItem>();
    item->itemID = id;
    item->name = id;
    item->stackable = stackable;
    return item;
}

/// Takes every unit of money, like the purse.
struct MoneyStore : engine::Component, IItemStore {
    // Goes up by whatever number is offered, without a check. A count of -20 that got this far
    // would turn 50 into 30, which is what the test of negative counts watches for.
    int32_t held = 0;
    int32_t AddItems(const std::shared_ptr<InventoryItem>& item, int32_t number) override {
        // The cast also gives null for a null item, so both a wrong kind and no item are answered
        // with 0 units taken.
        if (!std::dynamic_pointer_cast<CurrencyItem>(item)) return 0;
        held += number;
        return number;
    }
};

/// Takes at most `room` units of any item, and remembers what it was offered.
struct SmallStore : engine::Component, IItemStore {
    int32_t room = 2;
    std::vector<int32_t> offered;
    int32_t AddItems(const std::shared_ptr<InventoryItem>&, int32_t number) override {
        // Noted before anything is taken, so an offer that finds no room left is recorded too.
        offered.push_back(number);
        // With room for 2, an offer of 5 takes 2 and leaves 3 to the caller; once the room is 0,
        // nothing more is taken.
        int32_t taken = std::min(room, number);
        room -= taken;
        return taken;
    }
};

class InventoryTest : public ::testing::Test {
protected:
    engine::testing::World world;
    // The initialisers below run in order of declaration: the world must come before the player,
    // and the player before its inventory.
    engine::GameObject* player = world.Create("Player");
    Inventory* inventory = player->AddComponent<Inventory>();
    int updates = 0;
    void SetUp() override { inventory->inventoryUpdated.AddListener([this] { ++updates; }); }
};

// An add looks for a held stack first and falls back to the lowest empty slot. Only stackable
// items take the first path, so a second gun goes to a new slot.
TEST_F(InventoryTest, AddsStackIntoTheHeldSlotAndOtherwiseIntoTheFirstEmptyOne) {
    auto ammo = MakeItem("ammo", true);
    auto gun = MakeItem("gun");
    auto filler = MakeItem("filler");
    EXPECT_EQ(inventory->GetSize(), 16);
    // The filler does not stack, so four adds fill slots 0 to 3 and the ammo that follows lands in
    // slot 4.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(inventory->AddToFirstEmptySlot(filler, 1));
    ASSERT_TRUE(inventory->AddToFirstEmptySlot(ammo, 2));
    EXPECT_EQ(inventory->FindStack(ammo), 4);
    // Written straight into the slot to open a gap in front of the ammo stack. Without the gap the
    // first case could not tell stacking from taking the lowest empty slot.
    inventory->slots[0] = InventorySlot{};  // slot 0 is empty again

    // The cases share one inventory and run in order, so each expected slot depends on the ones
    // before. Ammo grows from 2 to 5 in slot 4, the first gun closes the gap at 0, and with slots
    // 1 to 4 still taken the next two items get 5 and 6.
    struct Case {
        std::shared_ptr<InventoryItem> item;
        int32_t number;
        int32_t slot, expectedNumber;
    } cases[] = {
        {ammo, 3, 4, 5},  // stacks in slot 4 although slot 0 is empty
        {gun, 3, 0, 3},   // not stackable: 3 units into one empty slot
        {gun, 1, 5, 1},   // a second gun takes the next empty slot
        {MakeItem("new ammo", true), 1, 6, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.item->itemID);
        int before = updates;
        ASSERT_TRUE(inventory->AddToFirstEmptySlot(c.item, c.number));
        EXPECT_EQ(inventory->GetItemInSlot(c.slot), c.item);
        EXPECT_EQ(inventory->GetNumberInSlot(c.slot), c.expectedNumber);
        // One announcement for each add, however many units it brings.
        EXPECT_EQ(updates, before + 1);
    }
    EXPECT_TRUE(inventory->HasItem(gun));
    EXPECT_FALSE(inventory->HasItem(nullptr)) << "none is never held, even with empty slots";
    EXPECT_FALSE(inventory->HasItem(MakeItem("gun"))) << "the very asset, not an equal identifier";
    EXPECT_EQ(inventory->FindStack(gun), -1) << "items that do not stack have no stack";
    // Valid slots are 0 to 15. An index outside them is answered with no item and a count of 0
    // instead of failing.
    EXPECT_EQ(inventory->GetItemInSlot(16), nullptr);
    EXPECT_EQ(inventory->GetNumberInSlot(-1), 0);
}

TEST_F(InventoryTest, AFullInventoryRefusesAndChangesNothing) {
    // The argument sets the number of slots, here two in place of the usual sixteen.
    auto* small = world.Create("Small")->AddComponent<Inventory>(2);
    auto a = MakeItem("a"), b = MakeItem("b"), c = MakeItem("c", true);
    ASSERT_TRUE(small->AddToFirstEmptySlot(a, 1));
    ASSERT_TRUE(small->AddToFirstEmptySlot(b, 1));
    // Being stackable does not help here: no stack of this item is held yet, so it needs an empty
    // slot like the others.
    EXPECT_FALSE(small->AddToFirstEmptySlot(c, 1));
    EXPECT_FALSE(small->AddToFirstEmptySlot(nullptr, 1)) << "adding none is refused";
    EXPECT_EQ(small->GetItemInSlot(0), a);
    EXPECT_EQ(small->GetItemInSlot(1), b);
    EXPECT_EQ(small->FindEmptySlot(), -1);
}

// The inventory offers the units to each store on its object and places only the remainder. The
// add succeeds when nothing is left over, even if no slot was touched.
TEST_F(InventoryTest, StoresTakeUnitsBeforeTheSlots) {
    auto* purse = player->AddComponent<MoneyStore>();
    auto* small = player->AddComponent<SmallStore>();
    auto money = std::make_shared<CurrencyItem>();
    money->itemID = "money";
    money->stackable = true;

    EXPECT_TRUE(inventory->AddToFirstEmptySlot(money, 30));
    EXPECT_EQ(purse->held, 30);
    EXPECT_TRUE(small->offered.empty()) << "nothing left to offer after the purse";
    EXPECT_EQ(inventory->FindEmptySlot(), 0);
    EXPECT_EQ(updates, 0) << "no slot changed";

    auto arrows = MakeItem("arrows", true);
    EXPECT_TRUE(inventory->AddToFirstEmptySlot(arrows, 5));
    // The purse refuses arrows, so the small store is offered all 5 and takes 2. The remaining 3
    // go to slot 0.
    EXPECT_EQ(small->offered, std::vector<int32_t>{5});
    EXPECT_EQ(inventory->GetNumberInSlot(0), 3) << "the slot gets what the stores left";
    EXPECT_EQ(updates, 1);

    auto* full = world.Create("Full")->AddComponent<Inventory>(1);
    auto x = MakeItem("x");
    // The item goes in before the store joins the object; otherwise the store would take the unit
    // and the only slot would stay empty. The store is still found by the next add, so stores are
    // looked up anew and not remembered from the first add.
    ASSERT_TRUE(full->AddToFirstEmptySlot(x, 1));
    auto* fullStore = full->gameObject()->AddComponent<SmallStore>();
    fullStore->room = 1;
    // The store takes 1 of the 4 and the other 3 find no slot. A false result therefore does not
    // mean that nothing was moved: a caller that offers all 4 again would hand over one unit too
    // many.
    EXPECT_FALSE(full->AddToFirstEmptySlot(arrows, 4));
    EXPECT_EQ(fullStore->room, 0) << "units a store took stay taken when no slot is free";
}

// A count below zero is a caller's mistake: offered to the purse it would take money.
TEST_F(InventoryTest, ANegativeCountIsRefusedBeforeAnyStoreAndZeroAddsNothing) {
    engine::LogCapture log;
    engine::Log::SetStderr(false);
    auto* purse = player->AddComponent<MoneyStore>();
    purse->held = 50;
    auto money = std::make_shared<CurrencyItem>();
    money->itemID = "money";
    auto ammo = MakeItem("ammo", true);
    EXPECT_FALSE(inventory->AddToFirstEmptySlot(money, -20));
    // Adding to a given slot refuses a negative count just as the search for a slot does.
    EXPECT_FALSE(inventory->AddItemToSlot(3, ammo, -1));
    EXPECT_EQ(purse->held, 50);
    EXPECT_EQ(inventory->FindEmptySlot(), 0);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(log.Contains("cannot add -20 of item 'money'"));
    // Zero is a success, unlike a negative count, but it takes no slot and leaves the purse alone.
    EXPECT_TRUE(inventory->AddToFirstEmptySlot(money, 0)) << "nothing to add is done at once";
    EXPECT_EQ(purse->held, 50);
    EXPECT_EQ(inventory->FindEmptySlot(), 0);
}

// A slot refers to its item without owning it. When the last owner goes, the slot reads as empty
// while its count stays behind, so a count means something only together with the item.
TEST_F(InventoryTest, ASlotWhoseItemIsGoneCountsAsEmptyAndStartsAfresh) {
    auto kept = MakeItem("kept");
    auto doomed = MakeItem("doomed", true);
    ASSERT_TRUE(inventory->AddToFirstEmptySlot(doomed, 4));
    ASSERT_TRUE(inventory->AddToFirstEmptySlot(kept, 1));
    doomed.reset();  // the last owner lets the asset go
    EXPECT_EQ(inventory->GetItemInSlot(0), nullptr);
    EXPECT_EQ(inventory->FindEmptySlot(), 0);
    EXPECT_EQ(inventory->GetNumberInSlot(0), 4) << "the stale count is still there";

    auto fresh = MakeItem("fresh");
    // The count is set and not added to: the slot ends at 1, not at 4 + 1 = 5.
    ASSERT_TRUE(inventory->AddToFirstEmptySlot(fresh, 1));
    EXPECT_EQ(inventory->GetItemInSlot(0), fresh);
    EXPECT_EQ(inventory->GetNumberInSlot(0), 1) << "the new item does not inherit the old count";
    // The saved record must agree with the slot, or the old count would come back with the next
    // restore.
    auto state = inventory->CaptureState();
    EXPECT_EQ(InventorySlotRecord::FromSaveValue(state.Elements()[0])->number, 1);
}

// The given slot is only a wish. An existing stack is preferred, and otherwise the slot must exist
// and be empty or already hold the same item.
TEST_F(InventoryTest, AddItemToSlotPrefersTheStackAndNeverOverwritesAnotherItem) {
    auto ammo = MakeItem("ammo", true);
    auto gun = MakeItem("gun");
    ASSERT_TRUE(inventory->AddItemToSlot(3, ammo, 2));
    EXPECT_EQ(inventory->GetNumberInSlot(3), 2);
    // Slot 7 is asked for, but the unit joins the 2 in slot 3.
    ASSERT_TRUE(inventory->AddItemToSlot(7, ammo, 1));
    EXPECT_EQ(inventory->GetNumberInSlot(3), 3) << "the stack wins over the given slot";
    EXPECT_EQ(inventory->GetItemInSlot(7), nullptr);
    EXPECT_FALSE(inventory->AddItemToSlot(3, gun, 1)) << "slot 3 holds the ammo";
    EXPECT_EQ(inventory->GetItemInSlot(3), ammo);
    EXPECT_FALSE(inventory->AddItemToSlot(16, gun, 1));
    ASSERT_TRUE(inventory->AddItemToSlot(9, gun, 1));
    // The gun does not stack when a slot is searched for, yet naming its own slot raises the count
    // there to 2.
    ASSERT_TRUE(inventory->AddItemToSlot(9, gun, 1)) << "the same item may add to its own slot";
    EXPECT_EQ(inventory->GetNumberInSlot(9), 2);
}

class InventorySavingTest : public InventoryTest {
protected:
    itemtest::ItemAssets assets;
    void SetUp() override {
        // This override replaces the base step, so it has to be called by hand; without it no
        // listener is attached and `updates` would stay 0.
        InventoryTest::SetUp();
        assets.Item("Pistol 1", "WeaponConfig", "pistol");
        assets.Item("Coin", "CurrencyItem", "money", R"("stackable": true)");
        assets.Item("Gem", "InventoryItem", "gem", R"("stackable": true)");
    }
};

TEST_F(InventorySavingTest, CapturesEverySlotAndRestoresTheSame) {
    auto pistol = assets.Get("pistol");
    auto gem = assets.Get("gem");
    // Set directly to leave gaps between filled slots, so the save has to keep positions as well
    // as contents.
    inventory->slots[0] = {pistol, 1};
    inventory->slots[5] = {gem, 12};
    SaveValue state = inventory->CaptureState();
    ASSERT_TRUE(state.Is(SaveKind::Array));
    ASSERT_EQ(state.Size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        auto record = InventorySlotRecord::FromSaveValue(state.Elements()[i]);
        ASSERT_TRUE(record);
        // A default record is what an empty slot must save, so the other fourteen positions are
        // compared with it unchanged.
        InventorySlotRecord expected;
        if (i == 0) expected = {"pistol", 1};
        if (i == 5) expected = {"gem", 12};
        EXPECT_EQ(*record, expected);
    }
    EXPECT_EQ(state.Elements()[1].Field("itemID")->kind(), SaveKind::None) << "an empty slot saves no identifier";

    auto* other = world.Create("Restored")->AddComponent<Inventory>();
    int restored = 0;
    other->inventoryUpdated.AddListener([&] { ++restored; });
    // Filled on purpose where the save has an empty slot: the restore must clear it and not merge
    // into what is there.
    other->slots[3] = {gem, 2};
    other->RestoreState(state);
    // All sixteen slots are replaced under a single announcement.
    EXPECT_EQ(restored, 1);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(other->GetItemInSlot(i), inventory->GetItemInSlot(i)) << i;
        EXPECT_EQ(other->GetNumberInSlot(i), inventory->GetNumberInSlot(i)) << i;
    }
    EXPECT_EQ(other->CaptureState(), state);
}

TEST_F(InventorySavingTest, RestoreCopesWithUnknownItemsOtherLengthsAndForeignState) {
    // Three records for an inventory of sixteen slots: an unknown item, a known one and a value
    // that is no record at all.
    SaveValue::Items records(3, InventorySlotRecord{}.ToSaveValue());
    records[0] = InventorySlotRecord{"sold out", 2}.ToSaveValue();
    records[1] = InventorySlotRecord{"gem", 4}.ToSaveValue();
    records[2] = SaveValue(7);  // not a record
    // Lies past the end of the three records, so it shows whether the restore also clears the
    // slots the save does not mention.
    inventory->slots[10] = {assets.Get("pistol"), 1};
    inventory->RestoreState(SaveValue::Array(records));
    EXPECT_EQ(inventory->GetItemInSlot(0), nullptr) << "an unknown identifier restores no item";
    EXPECT_EQ(inventory->GetNumberInSlot(0), 2) << "but keeps its number";
    EXPECT_EQ(inventory->GetItemInSlot(1), assets.Get("gem"));
    EXPECT_EQ(inventory->GetItemInSlot(2), nullptr);
    EXPECT_EQ(inventory->GetItemInSlot(10), nullptr) << "slots past a shorter save are empty";
    EXPECT_EQ(inventory->GetSize(), 16);

    SaveValue before = inventory->CaptureState();
    int seen = updates;
    // A map instead of an array is refused as a whole, with a log entry and no announcement,
    // whereas a single bad record costs only its own slot.
    inventory->RestoreState(SaveValue::Map());
    EXPECT_EQ(inventory->CaptureState(), before) << "a foreign state changes nothing";
    EXPECT_EQ(updates, seen);
    EXPECT_TRUE(world.log().Contains("not an array of slot records"));
}

TEST_F(InventorySavingTest, AnswersHasInventoryItemOnly) {
    inventory->AddToFirstEmptySlot(assets.Get("pistol"), 1);
    struct Case {
        const char* predicate;
        std::vector<std::string> parameters;
        // No value means the predicate is not one the inventory answers, which differs from
        // answering false. A missing parameter is still answered, with false.
        std::optional<bool> answer;
    } cases[] = {
        {"HasInventoryItem", {"pistol"}, true},
        {"HasInventoryItem", {"gem"}, false},
        {"HasInventoryItem", {"unknown"}, false},
        {"HasInventoryItem", {}, false},
        {"HasMoney", {"pistol"}, std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(inventory->Evaluate(c.predicate, c.parameters), c.answer) << c.predicate;
}

}  // namespace
