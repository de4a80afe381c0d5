// The game's own checks in `vantor --validate`: stat rows behind every Health, and item
// identifiers, saveable entities' identifiers, names the game looks up at run time.
#include <gtest/gtest.h>

#include "Inventories/ItemTestKit.h"
#include "engine/core/Layers.h"
#include "engine/data/DataFiles.h"
#include "game/Control/PlayerController.h"
#include "game/Control/NamedLookupsCheck.h"

namespace {

// Gives one class for each outcome of the Health check: Player has Health levels, Bandit has a row
// but only Damage in it, and a class such as BarrelIED has no row at all.
const char* const kTable = R"({"type": "VantorGame.Stats.Progression", "characterClasses": [
    {"characterClass": "Player", "stats": [{"stat": "Health", "levels": [30]}]},
    {"characterClass": "Bandit", "stats": [{"stat": "Damage", "levels": [5]}]}]})";

// Puts the components on a child, so the reported place must be a path such as 'Spy/Body' and not
// just the root's name. The stats text is pasted into the BaseStats object as it stands, so it
// must be one or more JSON members with no comma at the end.
std::string Guard(const std::string& name, const std::string& stats) {
    return R"({"type": "Prefab", "root": {"name": ")" + name + R"(", "children": [{"name": "Body", "components": [
        {"type": "VantorGame.Stats.BaseStats", )" + stats + R"(},
        {"type": "VantorGame.Attributes.Health"}]}]}})";
}

// Runs the game's checks over the files written so far and joins the errors into one text for the
// tests to search. Every file must be written before the call. The layer table is shared by the
// whole process, so it goes back to its defaults before returning and nothing left in it reaches
// the next test.
std::string Validate(itemtest::ItemAssets& a) {
    engine::testing::World world;
    engine::ValidationReport report = engine::ValidateAssets(*a.db, VantorGame::DataChecks());
    engine::Layers::ResetToDefaults();
    return engine::ToString(report.errors);
}

TEST(DataChecks, EveryHealthWhoseStatsHaveNoRowIsReportedWithItsPlace) {
    itemtest::ItemAssets a;
    a.Write("build", R"({"scenes": []})");
    a.Write("Resources/Stats/Table", kTable);
    const std::string table = R"("progression": {"asset": "Stats/Table"})";
    a.Write("prefabs/Spy", Guard("Spy", R"("characterClass": "Player", )" + table));
    a.Write("prefabs/Barrel", Guard("Barrel", R"("characterClass": "BarrelIED", )" + table));
    a.Write("prefabs/Soldier", Guard("Soldier", R"("characterClass": "Bandit", )" + table));
    // Player does have Health levels in the table, but this prefab names no table, so the error
    // falls on the progression field and not on the class.
    a.Write("prefabs/Crate", Guard("Crate", R"("characterClass": "Player")"));
    // Class and table are both good here; only the level is out of range, since 0 lies below the
    // first level, 1.
    a.Write("prefabs/Rookie", Guard("Rookie", R"("characterClass": "Player", "startingLevel": 0, )" + table));
    std::string all = Validate(a);
    const char* const expected[] = {
        "prefabs/Barrel.json: object 'Barrel/Body': VantorGame.Stats.BaseStats.characterClass: progression "
        "'Stats/Table' has no row for BarrelIED",
        "prefabs/Soldier.json: object 'Soldier/Body': VantorGame.Stats.BaseStats.characterClass: progression "
        "'Stats/Table' lists no Health levels for Bandit",
        "prefabs/Crate.json: object 'Crate/Body': VantorGame.Stats.BaseStats.progression: no progression table",
        "prefabs/Rookie.json: object 'Rookie/Body': VantorGame.Stats.BaseStats.startingLevel: levels start at 1",
    };
    // Each error is looked for by itself, so neither their order nor further errors in the text
    // matter. A failure prints the whole report.
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
    EXPECT_EQ(all.find("Spy.json"), std::string::npos) << all;
}

TEST(DataChecks, AnItemNeedsANonBlankIdOfItsOwn) {
    itemtest::ItemAssets a;
    a.Write("build", R"({"scenes": []})");
    // Coin and Gold Again share the id "gold". The error goes to Gold Again, the later of the two
    // by path, and names Coin as the holder.
    a.Item("Coin", "CurrencyItem", "gold");
    a.Item("Blank", "KeyItem", "");
    // An id made only of spaces counts as blank, just like the empty one above.
    a.Item("Spaces", "KeyItem", "   ");
    a.Item("Gold Again", "CurrencyItem", "gold");
    std::string all = Validate(a);
    const char* const expected[] = {
        "Resources/Items/Blank.json: itemID: an item needs a non-blank itemID",
        "Resources/Items/Spaces.json: itemID: an item needs a non-blank itemID",
        "Resources/Items/Gold Again.json: itemID: itemID 'gold' is also the id of Resources/Items/Coin.json",
    };
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
    // The search includes ": itemID" because Coin.json is rightly named at the end of Gold Again's
    // error; looking for the bare file name would always find it there.
    EXPECT_EQ(all.find("Coin.json: itemID"), std::string::npos) << all;

    // The capture has to start before the lookups below, or the message about the blank id would
    // be missed.
    engine::LogCapture log;
    engine::Log::SetStderr(false);
    // Files with exactly these ids exist, so null shows that blank ids are kept out of lookups at
    // run time as well, not merely reported by the validation.
    EXPECT_EQ(a.Get(""), nullptr);
    EXPECT_EQ(a.Get("   "), nullptr);
    EXPECT_NE(a.Get("gold"), nullptr);
    EXPECT_TRUE(log.Contains("has a blank itemID"));
}

TEST(DataChecks, SaveableEntitiesNeedAnIdentifierOfTheirOwnInEachFile) {
    itemtest::ItemAssets a;
    a.Write("build", R"({"scenes": ["Level"]})");
    auto entity = [](const std::string& name, const std::string& id) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "VantorGame.Saving.SaveableEntity",
            "uniqueIdentifier": ")" + id + R"("}]})";
    };
    // Of the two entities holding "drops", the first keeps it and the second is reported, with the
    // first named as the holder. Nameless has an empty identifier, and Other is a correct entity
    // between faulty ones.
    a.Write("scenes/Level", R"({"objects": [)" + entity("Drops", "drops") + ", " + entity("More Drops", "drops") +
                                ", " + entity("Nameless", "") + ", " + entity("Other", "other") + "]}");
    a.Write("scenes/Other", R"({"objects": [)" + entity("Drops", "drops") + "]}");
    std::string all = Validate(a);
    const char* const expected[] = {
        "scenes/Level.json: object 'More Drops': VantorGame.Saving.SaveableEntity.uniqueIdentifier: identifier "
        "'drops' is also held by 'Drops'",
        "scenes/Level.json: object 'Nameless': VantorGame.Saving.SaveableEntity.uniqueIdentifier: a saveable "
        "entity needs an identifier",
    };
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
    // The same identifier in another file is another scene's entity.
    EXPECT_EQ(all.find("scenes/Other.json"), std::string::npos) << all;
    // The quotes matter: they match an object called Other in an error and not the scene file of
    // the same name.
    EXPECT_EQ(all.find("'Other'"), std::string::npos) << all;
}

}  // namespace

namespace {

TEST(DataChecks, ACardFlopPoolUnderThreeAmountsAndAnOnlineRewardWithNoPeriodAreReported) {
    itemtest::ItemAssets a;
    a.Write("build", R"({"scenes": []})");
    // Places the component on a child called Page, so each error has to give a path such as
    // 'ShortFlop/Page'. The fields text is a whole component object, braces included.
    auto page = [](const std::string& name, const std::string& fields) {
        return R"({"type": "Prefab", "root": {"name": ")" + name + R"(", "children": [{"name": "Page", "components": [)" +
               fields + "]}]}}";
    };
    a.Write("prefabs/ShortFlop", page("ShortFlop", R"({"type": "VantorGame.Rewards.Flop", "GoldArr": [10, 20]})"));
    // With GoldArr left out the pool is empty, and it is reported as 0 amounts like any other
    // short pool.
    a.Write("prefabs/EmptyFlop", page("EmptyFlop", R"({"type": "VantorGame.Rewards.Flop"})"));
    // Three equal amounts are enough: the rule counts the entries and does not ask for different
    // values.
    a.Write("prefabs/GoodFlop", page("GoodFlop", R"({"type": "VantorGame.Rewards.Flop", "GoldArr": [5, 5, 5]})"));
    a.Write("prefabs/StillOnline",
            page("StillOnline", R"({"type": "VantorGame.Rewards.GameOnline", "_AddReward": 10, "_AddTime": 0})"));
    // A GameOnline with no fields written runs on its defaults, which must pass; the faulty one
    // above sets a reward of 10 with a time of 0.
    a.Write("prefabs/Online", page("Online", R"({"type": "VantorGame.Rewards.GameOnline"})"));
    std::string all = Validate(a);
    const char* const expected[] = {
        "prefabs/ShortFlop.json: object 'ShortFlop/Page': VantorGame.Rewards.Flop.GoldArr: GoldArr holds 2 amounts; "
        "the three cards need at least 3",
        "prefabs/EmptyFlop.json: object 'EmptyFlop/Page': VantorGame.Rewards.Flop.GoldArr: GoldArr holds 0 amounts",
        "prefabs/StillOnline.json: object 'StillOnline/Page': VantorGame.Rewards.GameOnline: _AddTime is",
    };
    // Some expected texts stop partway through the message, so the wording after that point can
    // change without breaking the test.
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
    EXPECT_EQ(all.find("GoodFlop.json"), std::string::npos) << all;
    EXPECT_EQ(all.find("prefabs/Online.json"), std::string::npos) << all;
}

// Each level scene as a designer might leave it: the camera that feels shakes with its rig
// named, renamed, or named but without a source. Only the renamed and the sourceless rig
// are faults, each reported with its scene.
TEST(DataChecks, AShakingCameraNeedsItsRigNamedCameraShakeWithASource) {
    itemtest::ItemAssets a;
    // The ImpulseListener is what makes a camera feel shakes. The Still scene's camera lacks it
    // and so asks for no rig.
    const std::string camera = R"({"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "ImpulseListener"}]})";
    // Without a source the object keeps its name but has an empty component list, which separates
    // a missing rig from a rig that cannot shake anything.
    auto rig = [](const std::string& name, bool source) {
        return R"({"name": ")" + name + R"(", "components": [)" +
               (source ? R"({"type": "ImpulseSource", "amplitude": 0.3})" : "") + "]}";
    };
    auto scene = [](const std::string& objects) { return R"({"objects": [)" + objects + "]}"; };
    a.Write("build", R"({"scenes": ["Named", "Renamed", "NoSource", "Nested", "Still"]})");
    a.Write("scenes/Named", scene(camera + ", " + rig("Camera Shake", true)));
    // One letter more in the name is enough to lose the rig, since it is looked up by its exact
    // name. The error names the camera, as there is no rig object to point at.
    a.Write("scenes/Renamed", scene(camera + ", " + rig("Camera Shaker", true)));
    a.Write("scenes/NoSource", scene(camera + ", " + rig("Camera Shake", false)));
    // The rig sits under a parent here, so the check must search below the scene's top objects
    // too.
    a.Write("scenes/Nested", scene(camera + R"(, {"name": "Rigs", "children": [)" + rig("Camera Shake", true) + "]}"));
    // No camera feels shakes here, so nothing needs the rig.
    a.Write("scenes/Still", scene(R"({"name": "Main Camera", "components": [{"type": "Camera"}]})"));
    std::string all = Validate(a);
    const char* const expected[] = {
        "scenes/Renamed.json: the camera on 'Main Camera' feels shakes, but no object is named \"Camera Shake\"",
        "scenes/NoSource.json: object 'Camera Shake': the camera rig's shake object has no ImpulseSource",
    };
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
    for (const char* clean : {"scenes/Named.json", "scenes/Nested.json", "scenes/Still.json"})
        EXPECT_EQ(all.find(clean), std::string::npos) << clean << "\nin:\n" << all;
}

TEST(DataChecks, EveryCharacterControllerCarriesTheParametersTheGameSets) {
    itemtest::ItemAssets a;
    a.Write("build", R"({"scenes": []})");
    // The character controller with every parameter, then with one missing and one of the wrong type.
    const std::string params =
        R"({"name": "forwardSpeed", "type": "Float"}, {"name": "Cover", "type": "Bool"}, {"name": "H", "type": "Float"},
           {"name": "attack", "type": "Trigger"}, {"name": "stopAttack", "type": "Trigger"},
           {"name": "Dance", "type": "Trigger"})";
    // Full adds the "die" trigger to the shared list, Short leaves it out, and Bent declares it as
    // a Bool. All three have the other parameters, so "die" is the only possible complaint.
    a.Write("Resources/Animators/Full", R"({"type": "AnimatorController", "parameters": [)" + params +
                                            R"(, {"name": "die", "type": "Trigger"}]})");
    a.Write("Resources/Animators/Short", R"({"type": "AnimatorController", "parameters": [)" + params + "]}");
    a.Write("Resources/Animators/Bent", R"({"type": "AnimatorController", "parameters": [)" + params +
                                            R"(, {"name": "die", "type": "Bool"}]})");
    // Gives a prefab whose Animator uses the named controller. The errors are still expected under
    // the controller's own path, since that is the file to correct.
    auto skin = [](const std::string& name, const std::string& controller) {
        return R"({"type": "Prefab", "root": {"name": ")" + name + R"(", "children": [{"name": "Body", "components": [
            {"type": "Animator", "controller": {"asset": "Animators/)" + controller + R"("}}]}]}})";
    };
    a.Write("prefabs/FullSkin", skin("FullSkin", "Full"));
    a.Write("prefabs/ShortSkin", skin("ShortSkin", "Short"));
    // A second user of the Short controller, there to show that a shared fault is not repeated for
    // each skin.
    a.Write("prefabs/OtherShortSkin", skin("OtherShortSkin", "Short"));
    a.Write("prefabs/BentSkin", skin("BentSkin", "Bent"));
    std::string all = Validate(a);
    const char* const expected[] = {
        "Resources/Animators/Short.json: parameters: no Trigger parameter \"die\": the game sets it on every character",
        "Resources/Animators/Bent.json: parameters: the parameter \"die\" is a Bool, not a Trigger",
    };
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
    EXPECT_EQ(all.find("Animators/Full.json"), std::string::npos) << all;
    // Two skins on one controller: one line, on the controller.
    const std::string shortLine = "Resources/Animators/Short.json: parameters";
    // The second search starts one character past the first hit, so finding nothing means the line
    // occurs once. That it occurs at all is settled by the loop above: if it were missing, the
    // start would wrap round to 0 and this check would still pass.
    EXPECT_EQ(all.find(shortLine, all.find(shortLine) + 1), std::string::npos) << all;
}

// Soldiers, pickups and the finish find the spy by his tag.
TEST(DataChecks, TheSpyMustCarryThePlayerTag) {
    engine::testing::World world;
    // The lower-case "player" shows that the comparison minds case; "Untagged" stands for a tag
    // that was not set for the spy.
    for (const char* tag : {"Player", "Untagged", "player"}) {
        SCOPED_TRACE(tag);
        engine::GameObject* spy = world->CreateGameObject("Spy");
        spy->SetActive(false);  // built as a check sees it: not awake
        spy->tag = tag;
        spy->AddComponent<VantorGame::Control::PlayerController>();
        std::vector<engine::LoadError> errors;
        // Calls the check directly on a built object, so no files are needed. The path is only the
        // text that the error begins with.
        VantorGame::Control::CheckNamedLookups(*spy, "prefabs/Spy.json", errors);
        // The right tag must leave the list wholly empty, which also means the check finds nothing
        // else to report on this bare spy.
        if (std::string(tag) == "Player") EXPECT_EQ(engine::ToString(errors), "");
        else
            EXPECT_NE(engine::ToString(errors).find("prefabs/Spy.json: object 'Spy': tag: the spy must be tagged "
                                                    "\"Player\", not \"" + std::string(tag) + "\""),
                      std::string::npos)
                << engine::ToString(errors);
        // Removed at once, so that the next tag starts without this spy in the world.
        world->DestroyImmediate(spy);
    }
}

}  // namespace
