// Paths named by data stay inside the assets folder: "..", absolute paths and symbolic
// links that lead out are refused, with the reference's place in the error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DataTestKit.h"
#include "TempFolder.h"
#include "engine/data/AssetPath.h"
#include "engine/ui/Texture2D.h"

namespace datatest {
namespace {

namespace fs = std::filesystem;

using engine::testing::WriteFile;

// assets/ with a prefab and an item, and outside/ next to it holding files that must never
// load, reachable by "..", by an absolute path and through a link inside assets/prefabs.
class AssetPathTest : public DataTest {
protected:
    // Builds both folders, then points the database at the scratch assets folder in place of the
    // fixture one and reads the build list again from there. The JSON files outside are well
    // formed, so a refusal comes from their place and not from their content.
    AssetPathTest() {
        root = temp.path / "assets";
        outside = temp.path / "outside";
        const std::string prefab = R"({"type": "Prefab", "root": {"name": "Evil", "components": [{"type": "Test.Mover"}]}})";
        WriteFile(outside / "Evil.json", prefab);
        WriteFile(outside / "Item.json", R"({"type": "Test.Item", "price": 666})");
        WriteFile(outside / "picture.png", "not a picture either");
        WriteFile(root / "prefabs" / "Good.json", R"({"type": "Prefab", "root": {"name": "Good"}})");
        WriteFile(root / "Resources" / "Items" / "Gold.json", R"({"type": "Test.Item", "price": 5})");
        WriteFile(root / "build.json", R"({"scenes": []})");
        // The link sits inside the assets folder while its target does not, so a check of the
        // path's text alone would let it through.
        fs::create_directory_symlink(outside, root / "prefabs" / "Elsewhere");
        db.SetRoot(root.string());
        scenes->ReadBuildList();
    }

    // Declared before the paths derived from it; the constructor body fills those in.
    engine::testing::TempFolder temp;
    fs::path root, outside;
};

TEST_F(AssetPathTest, ReferencesThatLeaveTheFolderAreRefusedWithTheirPlace) {
    struct Case {
        std::string object;
        // All fragments must occur in the same error, along with the scene's file name.
        std::vector<std::string> fragments;
    };
    // Without the extension, as prefab references are written; LoadFile further down takes the
    // full file name instead.
    const std::string absolute = (outside / "Evil").string();
    const std::vector<Case> cases = {
        {R"({"prefab": "../outside/Evil", "name": "P"})", {"object 'P'", "prefab", "leaves the assets folder"}},
        {R"({"prefab": "prefabs/../../outside/Evil", "name": "P"})", {"object 'P'", "leaves the assets folder"}},
        {R"({"prefab": ")" + absolute + R"(", "name": "P"})", {"object 'P'", "absolute paths are refused"}},
        {R"({"prefab": "prefabs/Elsewhere/Evil", "name": "P"})", {"object 'P'", "symbolic link"}},
        {R"({"name": "C", "components": [{"type": "Test.Coin", "item": {"asset": "../outside/Item"}}]})",
         {"object 'C'", "Test.Coin.item", "leaves the assets folder"}},
        {R"({"name": "C", "components": [{"type": "Test.Coin", "item": {"asset": "/etc/hostname"}}]})",
         {"object 'C'", "Test.Coin.item", "absolute paths are refused"}},
        {R"({"name": "S", "components": [{"type": "Test.Spawner", "prefab": {"prefab": "prefabs/Elsewhere/Evil"}}]})",
         {"object 'S'", "symbolic link"}},
    };
    // Twice: the database remembers its answer for a path, reason included.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.object + (pass ? " (asked again)" : ""));
            EXPECT_FALSE(scenes->LoadSceneFromString(R"({"objects": [)" + c.object + "]}", "scenes/Bad.json"));
            bool named = false;
            for (auto& e : scenes->LastErrors()) {
                // Starts from the file check and stays true only while each fragment is found, so
                // pieces spread over several errors do not count.
                bool all = e.file == "scenes/Bad.json";
                for (auto& f : c.fragments) all = all && e.ToString().find(f) != std::string::npos;
                named = named || all;
            }
            EXPECT_TRUE(named) << ToString(scenes->LastErrors());
        }
    // Paths that wander but stay inside still load.
    EXPECT_TRUE(scenes->LoadSceneFromString(
        R"({"objects": [{"prefab": "prefabs/../prefabs/./Good"}, {"name": "C", "components": [{"type": "Test.Coin", "item": {"asset": "Items/../Items/Gold"}}]}]})",
        "scenes/Fine.json"))
        << ToString(scenes->LastErrors());
    // Direct calls obey the same rule as references in scene data, both for names and for file
    // paths.
    EXPECT_EQ(db.Load("../outside/Item"), nullptr);
    EXPECT_EQ(db.LoadFile("prefabs/Elsewhere/Evil.json"), nullptr);
}

TEST_F(AssetPathTest, PicturesAndSceneNamesStayInsideToo) {
    // The texture root is static and separate from the database's root, so it has to be set here
    // and put back below for later tests.
    Texture2D::SetAssetRoot(root.string());
    world.log().Clear();
    // A null result could also come from a file that is no picture, so the log checks below
    // establish that the path was the reason.
    EXPECT_EQ(Texture2D::Load("/etc/hostname"), nullptr);
    EXPECT_EQ(Texture2D::Load("../outside/picture.png"), nullptr);
    EXPECT_EQ(Texture2D::Load("prefabs/Elsewhere/picture.png"), nullptr);
    EXPECT_TRUE(world.log().Contains("picture refused: absolute paths are refused"));
    EXPECT_TRUE(world.log().Contains("leaves the assets folder"));
    EXPECT_TRUE(world.log().Contains("symbolic link"));
    Texture2D::SetAssetRoot("assets");

    WriteFile(root / "build.json", R"({"scenes": ["Fine", "../outside/Evil", "/tmp/x", ""]})");
    WriteFile(root / "scenes" / "Fine.json", R"({"objects": []})");
    // Clears the picture messages, so that the checks below see only what reading the build list
    // logs.
    world.log().Clear();
    scenes->ReadBuildList();
    // Only "Fine" remains. The refused entries are reported under their positions in the file, 1
    // to 3, and the empty name is refused like the paths.
    EXPECT_EQ(scenes->sceneCountInBuildSettings(), 1);
    EXPECT_TRUE(world.log().Contains("build.json: scenes[1]: scene name refused"));
    EXPECT_TRUE(world.log().Contains("build.json: scenes[2]: scene name refused"));
    EXPECT_TRUE(world.log().Contains("build.json: scenes[3]: scene name refused"));
}

// Going up is allowed as long as the path never climbs above the root: "a/b/../../c.json" returns
// to the root and stays inside, while "a/../../x.json" goes one step beyond it. The test creates
// none of these files, so the rule has to work for paths that do not exist.
TEST(AssetPath, TheRuleOnPlainPaths) {
    struct Case {
        const char* path;
        bool inside;
    } cases[] = {
        {"prefabs/Coin.json", true},  {"./prefabs/Coin.json", true}, {"a/../b.json", true},
        {"a/b/../../c.json", true},   {"..", false},                {"../x.json", false},
        {"a/../../x.json", false},    {"/etc/hostname", false},     {"", false},
    };
    engine::testing::TempFolder temp;
    for (auto& c : cases) {
        std::string why;
        EXPECT_EQ(PathInsideRoot(temp.path, c.path, &why).has_value(), c.inside) << c.path << ": " << why;
        // A reason is given exactly when the path is refused.
        EXPECT_EQ(why.empty(), c.inside) << c.path;
    }
}

}  // namespace
}  // namespace datatest
