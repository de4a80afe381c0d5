// Validation of vision values: each value out of its range is named with its object and field.
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "engine/data/Prefab.h"
#include "game/Combat/VisionChecks.h"
#include "game/VantorGame.h"

namespace VantorGame {
namespace {

// Returns the text of the errors that CheckVisionValues reports for a soldier with the given
// component, or an empty string if there are none. The component JSON is pasted into the Subject
// prefab, where the soldier is a child of Post, so that an error has to give the path through the
// parent. Cone and Guard are there for the cases whose vision_prefab names them.
std::string Checked(engine::testing::GameWorld& g, const std::string& components) {
    g.WriteAsset("prefabs/Cone.json", R"({"type": "Prefab", "root": {"name": "Cone",
        "components": [{"type": "VantorGame.Combat.VisionCone"}]}})");
    g.WriteAsset("prefabs/Guard.json", R"({"type": "Prefab", "root": {"name": "Guard",
        "components": [{"type": "VantorGame.Combat.EnemyVision", "vision_prefab": {"prefab": "prefabs/Cone"}}]}})");
    g.WriteAsset("prefabs/Subject.json",
                 R"({"type": "Prefab", "root": {"name": "Post", "children": [{"name": "Soldier", "components": [)" +
                     components + "]}]}}");
    // Subject.json is rewritten under the same path for each case; a prefab still held from the
    // case before would be checked in its place.
    g.assets().Clear();
    auto prefab = g.assets().LoadPrefab("prefabs/Subject");
    // A text that is not empty makes a failed load fail the cases that expect no error too.
    if (!prefab) return "no prefab";
    engine::GameObject* root = prefab->Instantiate(g.engine());
    std::vector<engine::LoadError> errors;
    Combat::CheckVisionValues(*root, "prefabs/Subject.json", errors);
    g->DestroyImmediate(root);
    return engine::ToString(errors);
}

TEST(VisionChecks, ValuesOutOfRangeAreNamedWithTheirPlace) {
    engine::testing::GameWorld g{RegisterAll};
    struct Case {
        std::string components;
        std::string error;  // a fragment; empty: no error
    } cases[] = {
        {R"({"type": "VantorGame.Combat.VisionCone"})", ""},
        {R"({"type": "VantorGame.Combat.VisionCone", "vision_angle": 10000000, "precision": 100000000})",
         "prefabs/Subject.json: object 'Post(Clone)/Soldier': VantorGame.Combat.VisionCone.vision_angle: must be 0 to "
         "360 degrees, not 10000000"},
        {R"({"type": "VantorGame.Combat.VisionCone", "precision": 100000000})",
         "VantorGame.Combat.VisionCone.precision: must be 1 to 720 steps, not 100000000"},
        {R"({"type": "VantorGame.Combat.VisionCone", "precision": 0})", "precision: must be 1 to 720"},
        {R"({"type": "VantorGame.Combat.EnemyVision", "vision_range": -1})",
         "VantorGame.Combat.EnemyVision.vision_range: must be 0 to 1000 m, not -1"},
        {R"({"type": "VantorGame.Combat.EnemyVision", "vision_angle": 400})", "EnemyVision.vision_angle: must be 0 to 360"},
        {R"({"type": "VantorGame.Combat.EnemyVision", "vision_prefab": {"prefab": "prefabs/Cone"}})", ""},
        // The soldier's cone is a guard with a vision of his own: each copy would spawn another.
        {R"({"type": "VantorGame.Combat.EnemyVision", "vision_prefab": {"prefab": "prefabs/Guard"}})",
         "EnemyVision.vision_prefab: prefab 'Guard' holds an EnemyVision itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        std::string errors = Checked(g, c.components);
        // An empty fragment needs its own comparison, because find("") succeeds at position 0 in
        // any text and would hide unexpected errors. The other cases look for a fragment only, so
        // further errors may stand beside it, as in the case where both angle and precision are
        // out of range.
        if (c.error.empty()) EXPECT_EQ(errors, "");
        else EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    }
}

}  // namespace
}  // namespace VantorGame
