/*
 * Exercises the item catalogue, which finds items by identifier among the resource files.
 * ItemAssets writes the files and a World supplies the engine and its log. The first lookup builds
 * the catalogue and later ones reuse it, so files must be written before that lookup, or be
 * followed by a reset or a new engine.
 */
#include <gtest/gtest.h>

#include "game/Inventories/EquipableItem.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Inventories/WeaponConfig.h"
#include "ItemTestKit.h"

using namespace VantorGame::Inventories;

namespace {

TEST(Catalogue, FindsEveryItemKindByIdentifierBelowTheResourceRoot) {
    engine::testing::World world;
    itemtest::ItemAssets assets;
    assets.Item("Pistol 1", "WeaponConfig", "w-1", R"("weaponDamage": 7, "projectile": null)");
    assets.Item("Skins/Ninja", "SkinSuiteConfig", "s-1", R"("allowedEquipLocation": "SkinSuit")");
    assets.Item("Coin", "CurrencyItem", "money", R"("stackable": true, "price": 1)");
    assets.Item("Key", "KeyItem", "key");
    assets.Item("Hat", "EquipableItem", "hat");
    assets.Write("Resources/Other/Badge", R"({"type": "VantorGame.Inventories.InventoryItem", "itemID": "badge"})");
    // Not an item, though it lies among the resources: the catalogue must pass over it without
    // logging an error, which the last check confirms.
    assets.Write("Resources/Other/Table", R"({"type": "VantorGame.Stats.Progression", "characterClasses": []})");

    auto pistol = assets.Get<WeaponConfig>("w-1");
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->weaponDamage, 7);
    EXPECT_EQ(pistol->name, "Pistol 1");
    ASSERT_NE(assets.Get<SkinSuiteConfig>("s-1"), nullptr);
    EXPECT_EQ(assets.Get<SkinSuiteConfig>("s-1")->allowedEquipLocation, EquipLocation::SkinSuit);
    EXPECT_NE(assets.Get<EquipableItem>("s-1"), nullptr) << "a skin is an equipable item";
    EXPECT_NE(assets.Get<CurrencyItem>("money"), nullptr);
    // The identifier exists but belongs to another kind of item, so the typed lookup gives null.
    EXPECT_EQ(assets.Get<KeyItem>("money"), nullptr);
    EXPECT_NE(assets.Get<KeyItem>("key"), nullptr);
    EXPECT_NE(assets.Get("hat"), nullptr);
    EXPECT_NE(assets.Get("badge"), nullptr) << "items outside Items/ are found too";
    EXPECT_EQ(assets.Get("nothing"), nullptr);
    EXPECT_EQ(assets.Get(""), nullptr);
    // Compares pointers, not contents: both routes must hand out the same object.
    EXPECT_EQ(InventoryItem::GetFromID("w-1"), engine::Resources::Load<InventoryItem>("Items/Pistol 1"))
        << "the catalogue shares the loaded asset";
    EXPECT_TRUE(world.log().Errors().empty());
}

TEST(Catalogue, DuplicateIdentifiersAreLoggedOnceAndTheFirstWins) {
    engine::testing::World world;
    itemtest::ItemAssets assets;
    assets.Item("A Pistol", "WeaponConfig", "same", R"("weaponDamage": 1)");
    assets.Item("B Skin", "SkinSuiteConfig", "same");
    assets.Item("C Key", "KeyItem", "other");

    auto first = assets.Get("same");
    ASSERT_NE(std::dynamic_pointer_cast<WeaponConfig>(first), nullptr) << "files load in path order; the first stays";
    // Another lookup after the catalogue is built must not log the duplicate again, hence the
    // single error expected below.
    assets.Get("other");
    auto errors = world.log().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "A Pistol (VantorGame.Inventories.WeaponConfig) 和 B Skin "
                         "(VantorGame.Inventories.SkinSuiteConfig) ID 重复！");
}

TEST(Catalogue, IsBuiltOnceAndKeptUntilReset) {
    engine::testing::World world;
    itemtest::ItemAssets assets;
    assets.Item("Key", "KeyItem", "key");
    // This failed lookup is what builds the catalogue, so it has to come before the second file is
    // written.
    EXPECT_EQ(assets.Get("late"), nullptr);
    assets.Item("Late", "KeyItem", "late");
    EXPECT_EQ(assets.Get("late"), nullptr) << "files added after the first lookup are not seen";
    InventoryItem::ResetCatalogue();
    EXPECT_NE(assets.Get("late"), nullptr);
}

// The report and the tests play many runs in one process: a new engine must not be handed
// the items the run before it loaded.
TEST(Catalogue, IsBuiltAgainByEachNewEngine) {
    // Declared outside both engines, so the files stay in place when the first engine is gone.
    itemtest::ItemAssets assets;
    assets.Item("Key", "KeyItem", "key");
    {
        // The inner block ends the first engine before the second is made. No reset is called
        // here, so only the change of engine can bring the late item into view.
        engine::testing::World first;
        ASSERT_NE(assets.Get("key"), nullptr);
        assets.Item("Late", "KeyItem", "late");
        EXPECT_EQ(assets.Get("late"), nullptr) << "within a run the catalogue is kept";
    }
    engine::testing::World second;
    EXPECT_NE(assets.Get("late"), nullptr) << "the second engine loads the items again";
}

}  // namespace
