// Checking a whole assets folder, as `vantor --validate` does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DataTestKit.h"
#include "TempFolder.h"
#include "engine/Setup.h"
#include "engine/ui/UiRegistration.h"

namespace datatest {
namespace {

// The folder is built by a validator that shares the process with a live world, so the test checks
// two things: the report is clean with exact counts, and the world beside it is untouched.
TEST(ValidateTest, ACleanFolderHasNoErrorsAndNothingWakes) {
    ComponentRegistry components;
    AssetRegistry assetTypes;
    RegisterTestTypes(components, assetTypes);
    AssetDatabase db(FixtureRoot("assets"), &components, &assetTypes);
    engine::testing::World world;
    // The call log is shared between tests, so it is emptied here. The later check for an empty
    // log then sees just what ValidateAssets itself caused.
    Calls().clear();
    ValidationReport report = ValidateAssets(db);
    EXPECT_TRUE(report.Clean()) << ToString(report.errors);
    EXPECT_EQ(report.scenes, 4);
    EXPECT_EQ(report.prefabs, 1);
    EXPECT_EQ(report.assets, 3);
    EXPECT_TRUE(Calls().empty()) << "validation builds without waking";
    // The world was created before the validation, so these two checks show that the current
    // engine is still the same one afterwards and that no object was left in it.
    EXPECT_EQ(Engine::Current(), &world.engine());
    EXPECT_EQ(world->ObjectCount(), 0u);
    Layers::ResetToDefaults();
}

TEST(ValidateTest, EveryProblemInABrokenFolderIsListedWithItsPlace) {
    ComponentRegistry components;
    AssetRegistry assetTypes;
    RegisterTestTypes(components, assetTypes);
    AssetDatabase db(FixtureRoot("broken"), &components, &assetTypes);
    engine::testing::World world;
    ValidationReport report = ValidateAssets(db);
    std::string all = ToString(report.errors);
    // Each entry is a fragment looked up in the joined report, so the order of the errors does not
    // matter and an additional error does not fail the test. The BrokenCoin field error stands
    // here twice because it is expected both for the prefab itself and for its instance in
    // scenes/UsesBroken.json, where the place names the instance.
    const std::vector<std::string> expected = {
        "layers.json: layers.40: a layer number is 0..31",
        "build.json: scenes[2]: no scene file scenes/Missing.json",
        "scenes/BadSyntax.json:3:19: bad JSON",
        "prefabs/BrokenCoin.json: object 'Bad Coin' (in instance 'Bad Coin' of scenes/UsesBroken.json): "
        "Test.Coin.valu: unknown field 'valu'",
        "prefabs/BrokenCoin.json: object 'Coin': Test.Coin.valu: unknown field 'valu'",
        "Resources/Items/Cursed.json: Test.Item.price: expected a whole number",
        "scenes/UsesBroken.json: object 'Holder': Test.Coin.item: asset 'Items/Cursed' could not be loaded",
        "Resources/Items/Alien.json: unknown asset type 'Test.Gadget'",
    };
    for (auto& e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
    // The broken asset is reported once though two places load it.
    size_t first = all.find("Cursed.json: Test.Item.price");
    // The loop above has already expected one mention, so searching from one character past it can
    // only find a second.
    EXPECT_EQ(all.find("Cursed.json: Test.Item.price", first + 1), std::string::npos) << all;
    EXPECT_FALSE(report.Clean());
    Layers::ResetToDefaults();
}

TEST(ValidateTest, WhatLoadersOnlyLogIsCountedAndAFolderWithoutABuildListIsAnError) {
    engine::testing::TempFolder temp;
    // The parent folders come first because an ofstream does not create them. The stream is a
    // temporary, so the file is flushed and closed when the statement ends, before any validation
    // reads it, and a second write to the same name replaces the text.
    auto write = [&](const std::string& file, const std::string& text) {
        std::filesystem::create_directories((temp.path / file).parent_path());
        std::ofstream(temp.path / file) << text;
    };
    // A sprite whose picture is missing only logs when it loads.
    write("Resources/ui/Badge.json", R"({"type": "Sprite", "texture": "ui/nothing.png"})");
    ComponentRegistry components;
    AssetRegistry assetTypes;
    RegisterTestTypes(components, assetTypes);
    RegisterUiAssets(assetTypes);
    AssetDatabase db(temp.path.string(), &components, &assetTypes);
    engine::testing::World world;
    ValidationReport report = ValidateAssets(db);
    const std::string all = ToString(report.errors);
    EXPECT_NE(all.find("build.json: the folder has no build list"), std::string::npos) << all;
    EXPECT_NE(all.find("texture 'ui/nothing.png' could not be loaded"), std::string::npos) << all;
    EXPECT_EQ(report.errors.size(), 3u) << all;  // the list, the missing picture, the sprite that needs it
    EXPECT_FALSE(report.Clean());

    // Both causes are removed: an empty scene list still counts as a build list, and a sprite that
    // names no texture is no error. The same database is validated again, so the second report
    // must follow the files as they are now and not what the first run loaded.
    write("build.json", R"({"scenes": []})");
    write("Resources/ui/Badge.json", R"({"type": "Sprite"})");
    report = ValidateAssets(db);
    EXPECT_TRUE(report.Clean()) << ToString(report.errors);
}

TEST(ValidateTest, PlacesSizesAndNavmeshCellsOutOfRangeAreNamed) {
    struct Case {
        // One JSON object, pasted as the sole entry of the scene's object list.
        std::string object;
        std::string error;  // a fragment; empty: clean
    } cases[] = {
        {R"({"name": "A", "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]}})", ""},
        {R"({"name": "Far", "transform": {"position": [1e38, 0, 0]}})",
         "scenes/S.json: object 'Far': transform.position: [1e+38, 0, 0] is more than 100000 m from its parent"},
        {R"({"name": "P", "children": [{"name": "Flat", "transform": {"scale": [1, 0, 1]}}]})",
         "object 'P/Flat': transform.scale: [1, 0, 1]: each axis must be between"},
        {R"({"name": "Huge", "transform": {"scale": [1e30, 1, 1]}})", "object 'Huge': transform.scale"},
        {R"({"name": "Nav", "components": [{"type": "NavMeshSettings", "cellSize": 0.001}]})",
         "object 'Nav': NavMeshSettings.cellSize: must be 0.05 to 2 m, not 0.001"},
        {R"({"name": "Nav", "components": [{"type": "NavMeshSettings", "agentRadius": 1e9}]})",
         "NavMeshSettings.agentRadius: must be 0 to 20 m"},
        {R"({"name": "Nav", "components": [{"type": "NavMeshSettings"}]})", ""},
    };
    // Each case gets its own folder, registries and world, so an asset or error from one case
    // cannot show up in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        engine::testing::TempFolder temp;
        std::filesystem::create_directories(temp.path / "scenes");
        // The build list names a scene without folder or extension: "S" stands for scenes/S.json,
        // the place the expected errors begin with.
        std::ofstream(temp.path / "build.json") << R"({"scenes": ["S"]})";
        std::ofstream(temp.path / "scenes" / "S.json") << R"({"objects": [)" + c.object + "]}";
        ComponentRegistry components;
        AssetRegistry assetTypes;
        RegisterEngineTypes(components, assetTypes);
        AssetDatabase db(temp.path.string(), &components, &assetTypes);
        engine::testing::World world;
        ValidationReport report = ValidateAssets(db);
        const std::string all = ToString(report.errors);
        // A case without an error needs a wholly clean report. The others need just their
        // fragment, such as 'P/Flat', which shows that a child is named by its path from the root
        // object.
        if (c.error.empty()) EXPECT_TRUE(report.Clean()) << all;
        else EXPECT_NE(all.find(c.error), std::string::npos) << all;
    }
}

}  // namespace
}  // namespace datatest
