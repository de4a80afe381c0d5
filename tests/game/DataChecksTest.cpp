// The game's own checks in `vantor --validate`: stat rows behind every Health, and item
// identifiers, saveable entities' identifiers.
#include <gtest/gtest.h>

#include "Inventories/ItemTestKit.h"
#include "engine/core/Layers.h"
#include "engine/data/DataFiles.h"

namespace {

const char* const kTable = R"({"type": "VantorGame.Stats.Progression", "characterClasses": [
    {"characterClass": "Player", "stats": [{"stat": "Health", "levels": [30]}]},
    {"characterClass": "Bandit", "stats": [{"stat": "Damage", "levels": [5]}]}]})";

std::string Guard(const std::string& name, const std::string& stats) {
    return R"({"type": "Prefab", "root": {"name": ")" + name + R"(", "children": [{"name": "Body", "components": [
        {"type": "VantorGame.Stats.BaseStats", )" + stats + R"(},
        {"type": "VantorGame.Attributes.Health"}]}]}})";
}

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
    a.Write("prefabs/Crate", Guard("Crate", R"("characterClass": "Player")"));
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
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
    EXPECT_EQ(all.find("Spy.json"), std::string::npos) << all;
}

TEST(DataChecks, AnItemNeedsANonBlankIdOfItsOwn) {
    itemtest::ItemAssets a;
    a.Write("build", R"({"scenes": []})");
    a.Item("Coin", "CurrencyItem", "gold");
    a.Item("Blank", "KeyItem", "");
    a.Item("Spaces", "KeyItem", "   ");
    a.Item("Gold Again", "CurrencyItem", "gold");
    std::string all = Validate(a);
    const char* const expected[] = {
        "Resources/Items/Blank.json: itemID: an item needs a non-blank itemID",
        "Resources/Items/Spaces.json: itemID: an item needs a non-blank itemID",
        "Resources/Items/Gold Again.json: itemID: itemID 'gold' is also the id of Resources/Items/Coin.json",
    };
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
    EXPECT_EQ(all.find("Coin.json: itemID"), std::string::npos) << all;

    engine::LogCapture log;
    engine::Log::SetStderr(false);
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
    EXPECT_EQ(all.find("'Other'"), std::string::npos) << all;
}

}  // namespace

namespace {

TEST(DataChecks, ACardFlopPoolUnderThreeAmountsAndAnOnlineRewardWithNoPeriodAreReported) {
    itemtest::ItemAssets a;
    a.Write("build", R"({"scenes": []})");
    auto page = [](const std::string& name, const std::string& fields) {
        return R"({"type": "Prefab", "root": {"name": ")" + name + R"(", "children": [{"name": "Page", "components": [)" +
               fields + "]}]}}";
    };
    a.Write("prefabs/ShortFlop", page("ShortFlop", R"({"type": "VantorGame.Rewards.Flop", "GoldArr": [10, 20]})"));
    a.Write("prefabs/EmptyFlop", page("EmptyFlop", R"({"type": "VantorGame.Rewards.Flop"})"));
    a.Write("prefabs/GoodFlop", page("GoodFlop", R"({"type": "VantorGame.Rewards.Flop", "GoldArr": [5, 5, 5]})"));
    a.Write("prefabs/StillOnline",
            page("StillOnline", R"({"type": "VantorGame.Rewards.GameOnline", "_AddReward": 10, "_AddTime": 0})"));
    a.Write("prefabs/Online", page("Online", R"({"type": "VantorGame.Rewards.GameOnline"})"));
    std::string all = Validate(a);
    const char* const expected[] = {
        "prefabs/ShortFlop.json: object 'ShortFlop/Page': VantorGame.Rewards.Flop.GoldArr: GoldArr holds 2 amounts; "
        "the three cards need at least 3",
        "prefabs/EmptyFlop.json: object 'EmptyFlop/Page': VantorGame.Rewards.Flop.GoldArr: GoldArr holds 0 amounts",
        "prefabs/StillOnline.json: object 'StillOnline/Page': VantorGame.Rewards.GameOnline: _AddTime is",
    };
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\nin:\n" << all;
    EXPECT_EQ(all.find("GoodFlop.json"), std::string::npos) << all;
    EXPECT_EQ(all.find("prefabs/Online.json"), std::string::npos) << all;
}

}  // namespace
