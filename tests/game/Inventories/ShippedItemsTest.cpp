/*
 * Checks the real item data in the source tree instead of items made up by a test, so a mistake in
 * an asset file shows up here. The fixture makes a database over that folder current and resets
 * the shared catalogue before and after each test. The tests then load all items of one type and
 * compare them with each other, which makes them sensitive to added, renamed or reordered assets.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/Inventories/InventoryItem.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Inventories/WeaponConfig.h"
#include "game/VantorGame.h"
#include "World.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/Setup.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Resources.h"

using namespace VantorGame::Inventories;

namespace {

// The item assets the game ships with, read from the source tree's assets folder.
class ShippedItemsTest : public ::testing::Test {
protected:
    ShippedItemsTest() {
        VantorGame::RegisterAll(components, assetTypes);
        // The items' pictures load from the same folder, wherever the test runs.
        engine::UseAssetsRoot(db, db.Root());
        db.MakeCurrent();
        InventoryItem::ResetCatalogue();
    }
    // The catalogue outlives the fixture, so it is emptied to keep later tests from finding these
    // items.
    ~ShippedItemsTest() override { InventoryItem::ResetCatalogue(); }

    engine::testing::World world;
    engine::ComponentRegistry components;
    engine::AssetRegistry assetTypes;
    // Declared last because it is given pointers to the two registries, which must exist before it
    // and outlast it.
    engine::AssetDatabase db{std::string(VANTOR_SOURCE_DIR) + "/assets", &components, &assetTypes};
};

TEST_F(ShippedItemsTest, EveryItemLoadsWithAUniqueIdentifier) {
    auto items = engine::Resources::LoadAll<InventoryItem>("");
    // With no items the loop below would check nothing and the test would pass.
    ASSERT_FALSE(items.empty());
    std::set<std::string> ids;
    for (auto& item : items) {
        // 32 hexadecimal digits and 4 hyphens make 36 characters.
        EXPECT_EQ(item->itemID.size(), 36u) << item->path << ": identifiers are GUID texts";
        EXPECT_TRUE(ids.insert(item->itemID).second) << item->path << " repeats " << item->itemID;
        EXPECT_FALSE(item->displayName.empty()) << item->path;
        EXPECT_EQ(InventoryItem::GetFromID(item->itemID), item);
    }
    // The message after the check is evaluated only on failure, so the first error is not read
    // from an empty list.
    EXPECT_TRUE(world.log().Errors().empty()) << world.log().Errors()[0];
}

TEST_F(ShippedItemsTest, PistolsRiseInDamageFromTheStartingOne) {
    auto weapons = engine::Resources::LoadAll<WeaponConfig>("");
    std::vector<std::shared_ptr<WeaponConfig>> pistols;
    for (auto& w : weapons)
        if (w->name.find("Pistol") != std::string::npos) pistols.push_back(w);
    ASSERT_GE(pistols.size(), 5u);
    EXPECT_EQ(pistols[0]->name, "Pistol 1") << "the starting pistol comes first in catalogue order";
    // Each pistol must do strictly more damage than the one before it in load order, so an equal
    // value fails as well.
    for (size_t i = 1; i < pistols.size(); ++i)
        EXPECT_GT(pistols[i]->weaponDamage, pistols[i - 1]->weaponDamage) << pistols[i]->name;
    for (auto& p : pistols) EXPECT_EQ(p->allowedEquipLocation, EquipLocation::Weapon) << p->name;
}

TEST_F(ShippedItemsTest, SkinsMoneyAndKeysAreThere) {
    auto skins = engine::Resources::LoadAll<SkinSuiteConfig>("");
    EXPECT_GE(skins.size(), 15u);
    // A set drops repeats, so a set as large as the list proves that no two skins share the value.
    // The colour compares red, green and blue only: two skins that differ just in alpha would
    // count as the same.
    std::set<std::string> names, shown;
    std::set<std::tuple<float, float, float>> colours;
    for (auto& s : skins) {
        names.insert(s->name);
        shown.insert(s->displayName);
        colours.insert({s->skinColor.r, s->skinColor.g, s->skinColor.b});
        EXPECT_EQ(s->allowedEquipLocation, EquipLocation::SkinSuit) << s->name;
    }
    EXPECT_EQ(names.size(), skins.size());
    EXPECT_EQ(shown.size(), skins.size());
    EXPECT_EQ(colours.size(), skins.size()) << "each skin has its own colour";
    auto money = engine::Resources::LoadAll<CurrencyItem>("");
    // Stops the test here if the count is wrong, because the first element is read next.
    ASSERT_EQ(money.size(), 1u);
    EXPECT_TRUE(money[0]->IsStackable());
    // At a price of 1, one unit of money adds exactly 1 to the purse.
    EXPECT_EQ(money[0]->GetPrice(), 1);
    EXPECT_EQ(engine::Resources::LoadAll<KeyItem>("").size(), 1u);
}

}  // namespace
