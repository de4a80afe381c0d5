/*
 * Exercises the equipment component against small item assets built per test: equipping and
 * notifying, saving and restoring by item identifier, the rules that decide whether an item may be
 * equipped, and the modifiers a weapon offers. The fixture loads the items first, and its Saved
 * helper builds the state that captures are compared with and restores are fed from. Items are
 * compared by pointer, so a restore has to yield the very object the fixture holds.
 */
#include <gtest/gtest.h>

#include "game/Inventories/EquipableItem.h"
#include "game/Inventories/Equipment.h"
#include "game/Inventories/Inventory.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Inventories/WeaponConfig.h"
#include "ItemTestKit.h"
#include "World.h"

using namespace VantorGame::Inventories;
using VantorGame::Saving::SaveKind;
using VantorGame::Saving::SaveValue;

namespace {

// gtest builds a new fixture for each test, so items equipped or fields changed in one test start
// over in the next.
class EquipmentTest : public ::testing::Test {
protected:
    engine::testing::World world;
    itemtest::ItemAssets assets;
    std::shared_ptr<WeaponConfig> pistol, rifle;
    std::shared_ptr<SkinSuiteConfig> ninja;
    void SetUp() override {
        assets.Item("Pistol 1", "WeaponConfig", "pistol");
        assets.Item("Rifle", "WeaponConfig", "rifle");
        assets.Item("Ninja", "SkinSuiteConfig", "ninja", R"("allowedEquipLocation": "SkinSuit")");
        // No pointer is kept for the gem: it is a plain inventory item, needed only by identifier,
        // to show that restore refuses what is not equipable.
        assets.Item("Gem", "InventoryItem", "gem");
        pistol = assets.Get<WeaponConfig>("pistol");
        rifle = assets.Get<WeaponConfig>("rifle");
        ninja = assets.Get<SkinSuiteConfig>("ninja");
        // A fatal failure here makes gtest skip the test body, so the tests can dereference these
        // pointers.
        ASSERT_TRUE(pistol && rifle && ninja);
    }
    // Keys are stored as the integer value of the location, under the enum's type name.
    SaveValue Saved(std::map<EquipLocation, std::string> entries) {
        SaveValue v = SaveValue::EnumMap(kEquipLocationTypeName);
        for (auto& [k, id] : entries) v.Set(int32_t(k), id);
        return v;
    }
};

TEST_F(EquipmentTest, AddItemReplacesAndNotifies) {
    auto* eq = world.Create("Soldier")->AddComponent<Equipment>();
    int updates = 0;
    eq->equipmentUpdated.AddListener([&] { ++updates; });
    EXPECT_EQ(eq->GetItemInSlot(EquipLocation::Weapon), nullptr);
    eq->AddItem(EquipLocation::Weapon, pistol);
    eq->AddItem(EquipLocation::Weapon, rifle);
    eq->AddItem(EquipLocation::SkinSuit, pistol);  // no check of the allowed location
    EXPECT_EQ(eq->GetItemInSlot(EquipLocation::Weapon), rifle);
    EXPECT_EQ(eq->GetItemInSlot(EquipLocation::SkinSuit), pistol);
    // This is the fourth notification: two weapon changes, one suit, one removal. Replacing the
    // pistol with the rifle counts once, not as a removal plus an addition.
    eq->AddItem(EquipLocation::SkinSuit, nullptr);
    EXPECT_EQ(eq->equippedItems.count(EquipLocation::SkinSuit), 0u) << "none empties the location";
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(eq->CaptureState(), Saved({{EquipLocation::Weapon, "rifle"}})) << "without an inventory all is saved";
}

TEST_F(EquipmentTest, SavesOnlyWhatTheInventoryHolds) {
    engine::GameObject* player = world.Create("Player");
    auto* inventory = player->AddComponent<Inventory>();
    auto* eq = player->AddComponent<Equipment>();
    ASSERT_EQ(eq->inventory.Get(), inventory);
    eq->AddItem(EquipLocation::Weapon, pistol);  // a default, never put into the inventory
    SaveValue empty = eq->CaptureState();
    EXPECT_TRUE(empty.Is(SaveKind::EnumMap));
    EXPECT_EQ(empty.TypeName(), kEquipLocationTypeName);
    EXPECT_EQ(empty.Size(), 0u);

    // Only the ninja enters the inventory. The pistol stays equipped, yet the capture below must
    // still omit it.
    inventory->AddToFirstEmptySlot(ninja, 1);
    eq->AddItem(EquipLocation::SkinSuit, ninja);
    EXPECT_EQ(eq->CaptureState(), Saved({{EquipLocation::SkinSuit, "ninja"}}));
}

TEST_F(EquipmentTest, RestoreResolvesIdentifiersAndDropsWhatCannotBeEquipped) {
    auto* eq = world.Create("Player")->AddComponent<Equipment>();
    eq->AddItem(EquipLocation::Weapon, rifle);
    // Counting starts after the rifle is equipped, so the single update expected below belongs to
    // the restore alone.
    int updates = 0;
    eq->equipmentUpdated.AddListener([&] { ++updates; });

    eq->RestoreState(Saved({{EquipLocation::SkinSuit, "ninja"}}));
    EXPECT_EQ(eq->GetItemInSlot(EquipLocation::SkinSuit), ninja);
    EXPECT_EQ(eq->GetItemInSlot(EquipLocation::Weapon), nullptr) << "restore replaces the whole map";
    EXPECT_EQ(updates, 1);

    // "gone" matches no asset and "gem" resolves to an item of the wrong type. Both are dropped,
    // and the ninja from the previous restore goes too.
    eq->RestoreState(Saved({{EquipLocation::Weapon, "gone"}, {EquipLocation::SkinSuit, "gem"}}));
    EXPECT_TRUE(eq->equippedItems.empty()) << "unknown and non-equipable identifiers stay absent";

    eq->AddItem(EquipLocation::Weapon, pistol);
    // A plain map with string keys, not an enum map, so it is rejected before the equipped pistol
    // is touched.
    eq->RestoreState(SaveValue::Map({{"0", "rifle"}}));
    EXPECT_EQ(eq->GetItemInSlot(EquipLocation::Weapon), pistol) << "a foreign state keeps the equipment";
    EXPECT_TRUE(world.log().Contains("not a map by equip location"));
}

/// Answers one predicate with a fixed value.
struct FixedEvaluator : engine::Component, VantorGame::Levels::IPredicateEvaluator {
    // Empty until a test sets it, which means no answer rather than false.
    std::optional<bool> answer;
    std::optional<bool> Evaluate(const std::string& predicate, const std::vector<std::string>&) override {
        return predicate == "Brave" ? answer : std::nullopt;
    }
};

TEST_F(EquipmentTest, CanEquipChecksTheLocationAndAsksTheEquipmentsEvaluators) {
    engine::GameObject* player = world.Create("Player");
    auto* inventory = player->AddComponent<Inventory>();
    auto* eq = player->AddComponent<Equipment>();
    auto* brave = player->AddComponent<FixedEvaluator>();

    auto gated = std::make_shared<EquipableItem>();
    // Two clauses that must both pass: the inventory settles the first, the fixed evaluator the
    // second.
    gated->equipCondition.and_ = {{{{"HasInventoryItem", {"ninja"}, false}}}, {{{"Brave", {}, false}}}};
    EXPECT_FALSE(gated->CanEquip(EquipLocation::SkinSuit, eq)) << "wrong location";
    EXPECT_FALSE(gated->CanEquip(EquipLocation::Weapon, eq)) << "the inventory lacks the ninja";
    inventory->AddToFirstEmptySlot(ninja, 1);
    EXPECT_TRUE(gated->CanEquip(EquipLocation::Weapon, eq)) << "Brave has no answer yet";
    // An explicit false blocks the item, while the missing answer above did not.
    brave->answer = false;
    EXPECT_FALSE(gated->CanEquip(EquipLocation::Weapon, eq));
    EXPECT_TRUE(pistol->CanEquip(EquipLocation::Weapon, nullptr)) << "no condition, no equipment";
}

TEST_F(EquipmentTest, WeaponsOfferTheirDamageAsModifiers) {
    using VantorGame::Stats::Stat;
    rifle->weaponDamage = 12;
    rifle->percentageBonus = 25;
    EXPECT_EQ(rifle->GetAdditiveModifiers(Stat::Damage), std::vector<float>{12});
    EXPECT_EQ(rifle->GetPercentageModifiers(Stat::Damage), std::vector<float>{25});
    EXPECT_TRUE(rifle->GetAdditiveModifiers(Stat::Health).empty());
    EXPECT_TRUE(rifle->GetPercentageModifiers(Stat::Health).empty());
    EXPECT_EQ(pistol->GetDamage(), 5) << "the default damage";
    EXPECT_EQ(pistol->GetRange(), 2);
    EXPECT_FALSE(pistol->HasProjectile());
}

}  // namespace
