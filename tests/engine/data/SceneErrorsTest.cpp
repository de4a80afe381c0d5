// Bad scene data: each error names the file, the object and the field, the load
// creates nothing, and the scene loaded before stays as it was.
#include <gtest/gtest.h>

#include "DataTestKit.h"

namespace datatest {
namespace {

// One row of the table. The json text goes into the objects list after the valid door, so it may
// hold several objects parted by commas, as "Plain" and "W" are.
struct BadCase {
    const char* what;
    const char* json;
    std::vector<const char*> fragments;  // all must appear in one error line
};

// Wraps objects in a scene whose first object is a valid door with id "door".
std::string SceneWith(const std::string& objects) {
    // The door gives the rows something real to point at: a target for events and an id to
    // duplicate. The comma after it is fixed, so objects must hold at least one object, or the
    // scene itself would be bad JSON.
    return R"({"objects": [{"id": "door", "name": "Door", "components": [{"type": "Test.Door"}]}, )" + objects + "]}";
}

// The fragments show how an error gives its place. Object names are joined by "/", a component
// type and its fields by ".", and list items count from zero: in "StateMachine.transitions[1].to"
// the first transition is valid and the second has 5 where a state name belongs. An error in a
// file the scene pulls in names that file, as "prefabs/Broken.json" shows.
const std::vector<BadCase>& Cases() {
    // Built on the first call and kept, so the reference handed out stays valid. The rows store
    // bare pointers, which works because they point to string literals.
    static const std::vector<BadCase> cases = {
        {"unknown component field",
         R"({"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Test.Mover", "sped": 3}]}]})",
         {"scenes/Bad.json", "object 'Root/Kid'", "Test.Mover.sped", "unknown field 'sped'"}},
        {"unknown object key", R"({"name": "Root", "colour": 1})", {"object 'Root'", "unknown field 'colour'"}},
        {"wrong type", R"({"id": "m", "name": "M", "components": [{"type": "Test.Mover", "speed": "fast"}]})",
         {"object 'M' (id \"m\")", "Test.Mover.speed", "expected a number, got string \"fast\""}},
        {"wrong vector size", R"({"name": "M", "components": [{"type": "Test.Mover", "direction": [1, 2]}]})",
         {"Test.Mover.direction", "expected [x, y, z]"}},
        {"wrong type inside a list of records",
         R"({"name": "G", "components": [{"type": "StateMachine", "states": ["A"], "entryState": "A",
             "transitions": [{"from": "A", "trigger": "t", "to": "A"}, {"from": "A", "trigger": "u", "to": 5}]}]})",
         {"object 'G'", "StateMachine.transitions[1].to", "expected a string, got number 5"}},
        {"state machine naming a state it lacks",
         R"({"name": "G", "components": [{"type": "StateMachine", "states": ["Idle", "Alert"], "entryState": "Idle",
             "transitions": [{"from": "Idle", "trigger": "See", "to": "Alrt"}]}]})",
         {"object 'G'", "StateMachine.transitions[0].to", "unknown state 'Alrt'"}},
        {"unknown component type", R"({"name": "X", "components": [{"type": "Test.Nope"}]})",
         {"object 'X'", "components[0]", "unknown component type 'Test.Nope'"}},
        {"unresolved object reference",
         R"({"name": "W", "components": [{"type": "Test.Watcher", "other": {"ref": "ghost"}}]})",
         {"object 'W'", "Test.Watcher.other", "unresolved reference", "'ghost'"}},
        {"reference to an object without the component",
         R"({"id": "plain", "name": "Plain"}, {"name": "W", "components": [{"type": "Test.Watcher", "door": {"ref": "plain"}}]})",
         {"object 'W'", "Test.Watcher.door", "object 'plain' has no datatest::Door component"}},
        {"unresolved asset", R"({"name": "C", "components": [{"type": "Test.Coin", "item": {"asset": "Items/Nope"}}]})",
         {"object 'C'", "Test.Coin.item", "unresolved asset", "'Items/Nope'"}},
        {"asset of the wrong type", R"({"name": "C", "components": [{"type": "Test.Coin", "item": {"asset": "prefabs/Coin"}}]})",
         {"Test.Coin.item", "asset 'prefabs/Coin' is a Prefab"}},
        {"unresolved prefab", R"({"prefab": "prefabs/Nope", "name": "P"})",
         {"scenes/Bad.json", "object 'P'", "unresolved prefab", "'prefabs/Nope'"}},
        {"duplicate object id", R"({"id": "door", "name": "Second Door"})",
         {"object 'Second Door'", "duplicate object id 'door'", "also used by object 'Door'"}},
        {"event bound to a missing method",
         R"({"name": "B", "components": [{"type": "Test.Button", "onClick": [{"target": "door", "method": "Shut"}]}]})",
         {"object 'B'", "Test.Button.onClick[0]", "no bindable method 'Shut'"}},
        {"event argument of the wrong type",
         R"({"name": "B", "components": [{"type": "Test.Button", "onClick": [{"target": "door", "method": "Unlock", "arg": "x"}]}]})",
         {"Test.Button.onClick[0]", "method 'Unlock' takes a whole number"}},
        {"event target missing",
         R"({"name": "B", "components": [{"type": "Test.Button", "onClick": [{"target": "nobody", "method": "Open"}]}]})",
         {"Test.Button.onClick[0]", "no object with id 'nobody'"}},
        {"unknown layer name", R"({"name": "L", "layer": "Lava"})", {"object 'L'", "layer", "unknown layer 'Lava'"}},
        {"unknown layer in a mask",
         R"({"name": "A", "components": [{"type": "Test.AllFields", "mask": ["Player", "Lava"]}]})",
         {"Test.AllFields.mask", "unknown layer 'Lava'"}},
        {"unknown enum member", R"({"name": "A", "components": [{"type": "Test.AllFields", "mood": "Sleepy"}]})",
         {"Test.AllFields.mood", "unknown value 'Sleepy'", "Calm, Wary, Angry"}},
        {"fractional whole number", R"({"name": "A", "components": [{"type": "Test.AllFields", "count": 1.5}]})",
         {"Test.AllFields.count", "expected a whole number"}},
        {"bad colour", R"({"name": "A", "components": [{"type": "Test.AllFields", "tint": "#12345"}]})",
         {"Test.AllFields.tint", "expected a colour"}},
        {"override of a missing child",
         R"({"prefab": "prefabs/Coin", "name": "C", "overrides": [{"path": "Glitter", "type": "Test.Mover", "fields": {}}]})",
         {"object 'C'", "overrides[0].path", "no child 'Glitter' in prefab 'prefabs/Coin'"}},
        {"override of an unknown field",
         R"({"prefab": "prefabs/Coin", "name": "C", "overrides": [{"path": "Sparkle", "type": "Test.Mover", "fields": {"sped": 1}}]})",
         {"scenes/Bad.json", "object 'C/Sparkle'", "Test.Mover.sped", "unknown field"}},
        {"field error inside a prefab file", R"({"prefab": "prefabs/Broken", "name": "B"})",
         {"prefabs/Broken.json", "object 'B'", "in instance 'B' of scenes/Bad.json", "Test.Coin.valu", "unknown field"}},
        {"error inside a referenced asset file",
         R"({"name": "C", "components": [{"type": "Test.Coin", "item": {"asset": "Items/Cursed"}}]})",
         {"Resources/Items/Cursed.json", "Test.Item.price", "expected a whole number"}},
        {"transform given as a component", R"({"name": "T", "components": [{"type": "Transform"}]})",
         {"object 'T'", "\"transform\" key"}},
        {"unknown transform key", R"({"name": "T", "transform": {"postion": [0, 0, 0]}})",
         {"object 'T'", "transform.postion", "unknown field"}},
        // Values below records and lists are named by their whole path.
        {"unknown field inside a record",
         R"({"name": "A", "components": [{"type": "Test.AllFields", "home": {"wait": 1, "wiat": 2}}]})",
         {"object 'A'", "Test.AllFields.home.wiat", "unknown field 'wiat'"}},
        {"unknown field in a record of a list",
         R"({"name": "A", "components": [{"type": "Test.AllFields", "route": [{"wait": 1}, {"position": [0, 0, 0], "pos": 1}]}]})",
         {"Test.AllFields.route[1].pos", "unknown field 'pos'"}},
        {"wrong type in a list of lists",
         R"({"name": "A", "components": [{"type": "Test.AllFields", "grid": [[1], [2, "x"]]}]})",
         {"Test.AllFields.grid[1][1]", "expected a whole number"}},
        {"unknown field after every known one of a component",
         R"({"name": "A", "components": [{"type": "Test.AllFields", "onScore": [], "flag": true, "zzz": 1, "count": 2}]})",
         {"Test.AllFields.zzz", "unknown field 'zzz'"}},
    };
    return cases;
}

class SceneErrorsTest : public DataTest {
protected:
    SceneErrorsTest() : DataTest("errors") {}
};

// "Keep" is not loaded again between rows, so each failed load meets the world the one before it
// left. An object leaked by one row also fails the count in the rows after it.
TEST_F(SceneErrorsTest, EachKindOfBadDataIsNamedAndLeavesTheOldSceneLoaded) {
    ASSERT_TRUE(scenes->LoadScene("Keep")) << ToString(scenes->LastErrors());
    const Scene before = scenes->GetActiveScene();
    const size_t objectCount = world->ObjectCount();
    GameObject* keeper = Find("Kept");
    // Were this null, the later check that Find gives the same pointer would pass with the object
    // missing.
    ASSERT_NE(keeper, nullptr);
    for (const BadCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Loading "Keep" or an earlier row may have left calls and logged errors behind. Old
        // errors would satisfy the check below that this row logs its own.
        Calls().clear();
        world.log().Clear();
        EXPECT_FALSE(scenes->LoadSceneFromString(SceneWith(c.json), "scenes/Bad.json"));
        const auto& errors = scenes->LastErrors();
        // One error has to carry all fragments of the row; fragments spread over two errors do not
        // count. For the "ghost" row a single line must hold the object, the field, "unresolved
        // reference" and the id. Further errors beside it are allowed.
        bool named = false;
        for (auto& e : errors) {
            std::string line = e.ToString();
            bool all = true;
            for (const char* f : c.fragments) all = all && line.find(f) != std::string::npos;
            named = named || all;
        }
        EXPECT_TRUE(named) << ToString(errors);
        EXPECT_FALSE(world.log().Errors().empty()) << "errors are logged too";
        // Nothing was created, nothing woke, the old scene is whole and still active.
        EXPECT_EQ(world->ObjectCount(), objectCount);
        // The valid door records "Awake Door" when it is built, so an empty list also shows that
        // the good object beside the bad one never woke.
        EXPECT_TRUE(Calls().empty());
        EXPECT_EQ(scenes->GetActiveScene(), before);
        // The pointer is compared, not just the name, so an old scene torn down and loaded afresh
        // would not do.
        EXPECT_EQ(Find("Kept"), keeper);
        EXPECT_EQ(scenes->LoadedScenes().size(), 1u);
    }
}

// Objects nested `levels` deep as the only child of each other.
std::string Chain(int levels, const std::string& innermost = R"({"name": "Leaf"})") {
    // Opens an object and its children list once per level, puts the innermost text inside, then
    // closes as many. Chain(1) gives {"name": "N", "children": [{"name": "Leaf"}]}, so the default
    // leaf sits levels + 1 objects deep; Chain(0) is the innermost text alone.
    std::string json;
    for (int i = 0; i < levels; ++i) json += R"({"name": "N", "children": [)";
    json += innermost;
    for (int i = 0; i < levels; ++i) json += "]}";
    return json;
}

// Two limits are at work, one on the nesting of the JSON text and one on that of the objects.
// Chain(50) stays under both: the scene opens 2 levels, the chain 100 and the leaf 1, which is 103
// of 128, and its objects are 51 deep of 64.
TEST_F(SceneErrorsTest, ValuesThatWouldStopTheGameAreRefusedWithTheirPlace) {
    // Unlike BadCase this owns its json, because Chain returns a temporary string that a bare
    // pointer would outlive.
    struct Case {
        const char* what;
        std::string json;
        std::vector<const char*> fragments;
    };
    // 1e999 is far past the largest double, about 1.8e308, and is refused rather than read as
    // infinity. The stacked prefabs as written take 65 JSON levels and 32 levels of objects,
    // inside both limits, so what "Tower" itself brings along must push them past 64.
    const std::vector<Case> cases = {
        {"number beyond a double",
         R"({"name": "M", "components": [{"type": "Test.Mover", "speed": 1e999}]})",
         {"scenes/Bad.json", "bad JSON", "number overflow"}},
        {"negative number beyond a double", R"({"name": "M", "transform": {"position": [0, -1e999, 0]}})",
         {"scenes/Bad.json", "bad JSON", "number overflow"}},
        {"children nested twenty thousand deep", Chain(20000), {"scenes/Bad.json", "nest deeper than 128 levels"}},
        {"prefab instances stacked too deep",
         Chain(30, R"({"prefab": "prefabs/Tower", "name": "T", "children": [{"prefab": "prefabs/Tower", "name": "U"}]})"),
         {"scenes/Bad.json", "objects nest deeper than 64 levels"}},
    };
    ASSERT_TRUE(scenes->LoadScene("Keep")) << ToString(scenes->LastErrors());
    const size_t objectCount = world->ObjectCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(scenes->LoadSceneFromString(SceneWith(c.json), "scenes/Bad.json"));
        bool named = false;
        for (auto& e : scenes->LastErrors()) {
            bool all = true;
            for (const char* f : c.fragments) all = all && e.ToString().find(f) != std::string::npos;
            named = named || all;
        }
        EXPECT_TRUE(named) << ToString(scenes->LastErrors());
        EXPECT_EQ(world->ObjectCount(), objectCount);
        EXPECT_NE(Find("Kept"), nullptr);
    }
    // Deep but within the limits still loads.
    EXPECT_TRUE(scenes->LoadSceneFromString(SceneWith(Chain(50)), "scenes/Deep.json")) << ToString(scenes->LastErrors());
}

TEST_F(SceneErrorsTest, BadJsonGivesLineAndColumn) {
    ASSERT_TRUE(scenes->LoadScene("Keep"));
    // Line and column count from one. The second line starts with two spaces, so its brace is in
    // column 3, the comma after "A" in column 15 and the stray one in column 16.
    EXPECT_FALSE(scenes->LoadSceneFromString("{\"objects\": [\n  {\"name\": \"A\",,\n  }\n]}", "scenes/Syntax.json"));
    ASSERT_EQ(scenes->LastErrors().size(), 1u);
    // A reference into the manager's list, so it is read out before the next load below can change
    // that list.
    const LoadError& e = scenes->LastErrors()[0];
    EXPECT_EQ(e.file, "scenes/Syntax.json");
    EXPECT_EQ(e.line, 2);
    EXPECT_EQ(e.column, 16);  // the second comma
    EXPECT_NE(e.ToString().find("scenes/Syntax.json:2:16: bad JSON"), std::string::npos) << e.ToString();

    // A JSON reader may accept a repeated key and keep just one of its values; here it is an
    // error, so neither name is dropped in silence.
    EXPECT_FALSE(scenes->LoadSceneFromString(R"({"objects": [{"name": "A", "name": "B"}]})", "scenes/Twice.json"));
    EXPECT_NE(ToString(scenes->LastErrors()).find("key 'name' is given twice"), std::string::npos)
        << ToString(scenes->LastErrors());
    EXPECT_NE(Find("Kept"), nullptr);
}

TEST_F(SceneErrorsTest, AllErrorsOfOneFileAreReportedTogether) {
    EXPECT_FALSE(scenes->LoadSceneFromString(
        SceneWith(R"({"name": "A", "bogus": 1, "components": [{"type": "Test.Mover", "speed": "x", "sped": 2}]})"),
        "scenes/Bad.json"));
    // One each for the unknown key "bogus", the string in "speed" and the unknown "sped": reading
    // goes on after an error, through the object's own keys and its component's fields. The count
    // is exact, so the valid door must add none.
    EXPECT_EQ(scenes->LastErrors().size(), 3u) << ToString(scenes->LastErrors());
}

// Two failures that differ: "Broken" fails with an error that names its scene file, while
// "Nowhere" matches no scene and is reported by the name asked for.
TEST_F(SceneErrorsTest, AFailedLoadByNameLeavesTheSceneAndAnUnknownNameIsRefused) {
    ASSERT_TRUE(scenes->LoadScene("Keep"));
    EXPECT_FALSE(scenes->LoadScene("Broken"));
    EXPECT_NE(ToString(scenes->LastErrors()).find("scenes/Broken.json"), std::string::npos);
    EXPECT_EQ(scenes->GetActiveScene().name, "Keep");

    world.log().Clear();
    EXPECT_FALSE(scenes->LoadScene("Nowhere"));
    // An async load that cannot start gives null, so a caller must check before using the result.
    EXPECT_EQ(scenes->LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(scenes->LoadSceneAsync(17), nullptr);
    EXPECT_TRUE(world.log().Contains("no scene 'Nowhere'"));
    EXPECT_TRUE(world.log().Contains("build index 17"));
    EXPECT_NE(Find("Kept"), nullptr);
}

}  // namespace
}  // namespace datatest
