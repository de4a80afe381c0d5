// Typed assets: loaded once and shared, Resources paths, file-type loaders, errors.
#include <gtest/gtest.h>

#include "DataTestKit.h"
#include <filesystem>
#include <fstream>

#include "engine/data/Resources.h"

namespace datatest {
namespace {

class AssetsTest : public DataTest {};

TEST_F(AssetsTest, ResourcesLoadSharesOneCopyAndMissingGivesNull) {
    auto gold = Resources::Load<TestItem>("Items/Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(gold->loaded);
    EXPECT_EQ(gold->price, 5);
    EXPECT_EQ(gold->name, "Gold");
    EXPECT_EQ(gold->path, "Items/Gold");
    EXPECT_EQ(gold->tags, (std::vector<std::string>{"shiny"}));
    // Compares pointers: a second load must return the same object, not an equal one.
    EXPECT_EQ(Resources::Load<TestItem>("Items/Gold"), gold);
    EXPECT_EQ(db.Load("Items/Gold"), gold);  // the same file through a data reference
    // The reference inside Gold's data and a direct load must also meet in one shared object.
    EXPECT_EQ(gold->upgrade, Resources::Load<TestItem>("Items/Rare/Platinum"));

    EXPECT_EQ(Resources::Load<TestItem>("Items/Nothing"), nullptr);
    EXPECT_EQ(Resources::Load<TestItem>("prefabs/Coin"), nullptr) << "only below Resources/";
    EXPECT_EQ(Resources::Load<Prefab>("Items/Gold"), nullptr) << "another type";
    // Asking for a missing asset or for the wrong type is an ordinary question, answered with null
    // and without an error in the log.
    EXPECT_TRUE(world.log().Errors().empty());
}

TEST_F(AssetsTest, LoadAllReadsAFolderAndItsSubfoldersInPathOrder) {
    auto items = Resources::LoadAll<TestItem>("Items");
    // Order follows the whole path, so the subfolder's "Items/Rare/Platinum" comes between
    // "Items/Gold" and "Items/Sword" instead of after the folder's own files.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->path, "Items/Gold");
    EXPECT_EQ(items[1]->path, "Items/Rare/Platinum");
    EXPECT_EQ(items[2]->path, "Items/Sword");
    EXPECT_EQ(items[0], Resources::Load<TestItem>("Items/Gold"));
    EXPECT_TRUE(Resources::LoadAll<TestItem>("Nowhere").empty());
}

TEST_F(AssetsTest, RegisteredFileTypesBecomeAssets) {
    struct Clip : Asset {
        std::string file;
    };
    // Counts loader calls, to show that the second request for Beep is answered without running
    // the loader again.
    int loads = 0;
    db.RegisterFileType(".json5", [&](const std::string& full, std::string& error) -> std::shared_ptr<Asset> {
        ++loads;
        // A loader reports failure by filling error and returning null; the text then appears in
        // the log behind the file's path.
        if (full.find("Bad") != std::string::npos) {
            error = "not a clip";
            return nullptr;
        }
        auto c = std::make_shared<Clip>();
        c->file = full;
        return c;
    });
    // Written by the test into a scratch assets folder.
    std::string root = ::testing::TempDir() + "vantor_data_filetypes";
    std::filesystem::create_directories(root + "/Resources/Audios");
    std::ofstream(root + "/Resources/Audios/Beep.json5") << "x";
    std::ofstream(root + "/Resources/Audios/Bad.json5") << "x";
    db.SetRoot(root);
    // Clip has no registered type name, so it is requested as a plain Asset and cast afterwards.
    auto clip = std::dynamic_pointer_cast<Clip>(Resources::Load<Asset>("Audios/Beep"));
    ASSERT_NE(clip, nullptr);
    // The loader sets only file; the name comes from the database, taken from the file name
    // without its extension.
    EXPECT_EQ(clip->name, "Beep");
    EXPECT_NE(clip->file.find("Beep.json5"), std::string::npos);
    EXPECT_EQ(Resources::Load<Asset>("Audios/Beep"), clip);
    EXPECT_EQ(loads, 1);

    EXPECT_EQ(Resources::Load<Asset>("Audios/Bad"), nullptr);
    EXPECT_TRUE(world.log().Contains("Resources/Audios/Bad.json5: not a clip"));
    std::filesystem::remove_all(root);
}

// Runs on the "errors" fixture folder, whose data is broken on purpose.
class AssetErrorsTest : public DataTest {
protected:
    AssetErrorsTest() : DataTest("errors") {}
};

TEST_F(AssetErrorsTest, ABrokenAssetIsNullAndReportedOnce) {
    EXPECT_EQ(Resources::Load<TestItem>("Items/Cursed"), nullptr);
    // The second request must give null again without logging the same error twice.
    EXPECT_EQ(Resources::Load<TestItem>("Items/Cursed"), nullptr);
    auto errors = world.log().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Resources/Items/Cursed.json: Test.Item.price: expected a whole number"), std::string::npos)
        << errors[0];

    // Passing a list asks for the errors themselves. They must arrive even though this failure has
    // already been logged.
    std::vector<LoadError> collected;
    EXPECT_EQ(db.Load("Items/Cursed", &collected), nullptr);
    EXPECT_EQ(collected.size(), 1u) << "a caller collecting errors still gets them";
}

TEST_F(AssetErrorsTest, PrefabsOutliveTheirDatabaseSafely) {
    std::shared_ptr<Prefab> prefab;
    {
        // A second database over the same folder, with registries that outlive it, so that only
        // the database is gone when the block ends.
        AssetDatabase local(db.Root(), &components, &assetTypes);
        prefab = local.LoadPrefab("prefabs/Coin");
        ASSERT_NE(prefab, nullptr);
    }
    // The shared pointer keeps the prefab alive but not its database, so instantiating must fail
    // with a message and must not reach into the destroyed object.
    EXPECT_EQ(prefab->Instantiate(world.engine()), nullptr);
    EXPECT_TRUE(world.log().Contains("no longer exists"));
}

}  // namespace
}  // namespace datatest
