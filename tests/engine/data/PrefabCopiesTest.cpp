// Copies of a template. Loaded ahead (Prefab::Preload), it builds later without reading any
// file: what it names, and what the templates it names name, are already in the asset
// database. Planned once for all its copies, it is planned again when the database forgets
// its assets, so a template changed on disk and read again shows in the next copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DataTestKit.h"
#include "TempFolder.h"
#include "engine/data/Prefab.h"

namespace datatest {
namespace {

namespace fs = std::filesystem;

using engine::testing::WriteFile;

// A stall whose child holds a gold item and whose spawner makes coins holding a silver
// item (an instance with an override naming a bronze one), and a coin that names an item
// missing from the folder.
class PrefabPreloadTest : public DataTest {
protected:
    PrefabPreloadTest() {
        root = temp.path / "assets";
        WriteFile(root / "prefabs" / "Stall.json", R"({"type": "Prefab", "root": {"name": "Stall",
            "components": [{"type": "Test.Spawner", "prefab": {"prefab": "prefabs/Coin"}}],
            "children": [
                {"name": "Till", "components": [{"type": "Test.Coin", "item": {"asset": "Items/Gold"}}]},
                {"prefab": "prefabs/Coin", "name": "Spare",
                 "overrides": [{"path": "", "type": "Test.Coin", "fields": {"item": {"asset": "Items/Bronze"}}}]}
            ]}})");
        WriteFile(root / "prefabs" / "Coin.json", R"({"type": "Prefab", "root": {"name": "Coin",
            "components": [{"type": "Test.Coin", "item": {"asset": "Items/Silver"}}]}})");
        WriteFile(root / "prefabs" / "Lost.json", R"({"type": "Prefab", "root": {"name": "Lost",
            "components": [{"type": "Test.Coin", "item": {"asset": "Items/Nowhere"}}]}})");
        for (auto [name, price] : {std::pair{"Gold", 50}, {"Silver", 5}, {"Bronze", 1}})
            WriteFile(root / "Resources" / "Items" / (std::string(name) + ".json"),
                  R"({"type": "Test.Item", "price": )" + std::to_string(price) + "}");
        db.SetRoot(root.string());
    }
    // Takes every file the templates name off the disk; the templates themselves stay.
    void RemoveNamedFiles() { fs::remove_all(root / "Resources"); }
    int Price(GameObject* go) {
        auto* coin = go ? go->GetComponent<Coin>() : nullptr;
        return coin && coin->item ? coin->item->price : -1;
    }

    engine::testing::TempFolder temp;
    fs::path root;
};

TEST_F(PrefabPreloadTest, APreloadedTemplateBuildsWithNoFileLeftToRead) {
    auto stall = db.LoadPrefab("prefabs/Stall");
    ASSERT_TRUE(stall);
    // The coin template, and gold, silver and bronze.
    EXPECT_EQ(stall->Preload(), 4u);
    RemoveNamedFiles();
    world.log().Clear();

    GameObject* built = stall->Instantiate(world.engine());
    ASSERT_TRUE(built) << world.log().Texts().size();
    EXPECT_EQ(Price(built->transform()->Find("Till")->gameObject()), 50);
    EXPECT_EQ(Price(built->transform()->Find("Spare")->gameObject()), 1) << "the override's item";
    auto* spawner = built->GetComponent<Spawner>();
    ASSERT_TRUE(spawner && spawner->prefab);
    EXPECT_EQ(Price(spawner->prefab->Instantiate(world.engine())), 5) << "the named template's own item";
    EXPECT_FALSE(world.log().Contains("error"));
}

TEST_F(PrefabPreloadTest, WithoutPreloadTheRemovedFilesAreMissedAndPreloadLeavesProblemsToInstantiate) {
    auto coin = db.LoadPrefab("prefabs/Coin");
    ASSERT_TRUE(coin);
    RemoveNamedFiles();
    EXPECT_EQ(coin->Preload(), 0u);
    EXPECT_EQ(Price(coin->Instantiate(world.engine())), -1) << "the silver item was never read";

    auto lost = db.LoadPrefab("prefabs/Lost");
    ASSERT_TRUE(lost);
    world.log().Clear();
    EXPECT_EQ(lost->Preload(), 0u);
    EXPECT_TRUE(world.log().Texts().empty()) << "Instantiate reports the missing item, not Preload";
    lost->Instantiate(world.engine());
    EXPECT_TRUE(world.log().Contains("Items/Nowhere"));
}

TEST_F(PrefabPreloadTest, AChangedTemplateShowsInTheNextCopyOnceTheDatabaseForgetsItsAssets) {
    auto stall = db.LoadPrefab("prefabs/Stall");
    ASSERT_TRUE(stall);
    auto spareChildren = [&] {
        GameObject* built = stall->Instantiate(world.engine());
        return built ? built->transform()->Find("Spare")->childCount() : -1;
    };
    EXPECT_EQ(spareChildren(), 0);
    EXPECT_EQ(spareChildren(), 0) << "a second copy from the kept plan";
    WriteFile(root / "prefabs" / "Coin.json", R"({"type": "Prefab", "root": {"name": "Coin",
        "components": [{"type": "Test.Coin", "item": {"asset": "Items/Silver"}}],
        "children": [{"name": "Shine"}]}})");
    EXPECT_EQ(spareChildren(), 0) << "nothing is read again while the database keeps its assets";
    db.Clear();
    EXPECT_EQ(spareChildren(), 1) << "the held template is planned again with the coin read anew";
}

}  // namespace
}  // namespace datatest
