// Starting play at a level with the shipped data: the persistent objects come from
// their template, the level number goes through the shipped tables, and the level's
// scene loads with its game flow.
#include <gtest/gtest.h>

#include "game/Core/GameStart.h"
#include "GameWorld.h"
#include "game/Levels/LevelsManager.h"
#include "game/Managers/GameManager.h"
#include "game/VantorGame.h"
#include "engine/data/DataFiles.h"
#include "engine/data/SceneManager.h"

namespace {

const std::string kAssets = std::string(VANTOR_SOURCE_DIR) + "/assets";

struct Shipped {
    engine::testing::GameWorld g{VantorGame::RegisterAll, kAssets};
    Shipped() {
        std::vector<engine::LoadError> errors;
        engine::LoadLayerTable(kAssets, errors);
        EXPECT_TRUE(errors.empty());
    }
    std::string RunLoad(int level) {
        EXPECT_TRUE(VantorGame::Core::StartAtLevel(g.engine(), level));
        for (int i = 0; i < 30 && g->RunningRoutineCount() > 0; ++i) g.Step();
        return engine::SceneManager::Of(&g.engine())->GetActiveScene().name;
    }
};

TEST(LevelStart, EveryBaseLevelLoadsWithItsGameFlow) {
    for (int level = 1; level <= 15; ++level) {
        Shipped s;
        EXPECT_EQ(s.RunLoad(level), "Vantor-Game-Level " + std::to_string(level));
        EXPECT_TRUE(s.g.log().Errors().empty()) << "level " << level << ": " << s.g.log().Errors().front();
        auto* gm = VantorGame::Managers::GameManager::Instance();
        ASSERT_NE(gm, nullptr) << "level " << level;
        s.g.Step();
        EXPECT_EQ(gm->fsm->CurrentState(), "默认");
        gm->StartGame();
        EXPECT_TRUE(gm->IsGameStart());
    }
}

TEST(LevelStart, LoopedLevelsLogTheirMappingAndKeepTheProgressionAcrossTheLoad) {
    Shipped s;
    EXPECT_EQ(s.RunLoad(16), "Vantor-Game-Level 8");
    std::vector<std::string> lines;
    // The platform services start on the level manager's first frame, in the middle of
    // the load; their lines are not part of the mapping.
    auto isServiceLine = [](const std::string& t) {
        for (const char* p : {"IronManager", "TdScenes", "ShowRewardedVideoScript", "local "})
            if (t.starts_with(p)) return true;
        return false;
    };
    // Nor are the loaded level's own lines (its interface and characters starting up).
    auto isLoaderLine = [](const std::string& t) {
        for (const char* p : {"加载：", "创建：", "正常关卡映射:", "循环关卡映射"})
            if (t.starts_with(p)) return true;
        return !t.empty() && t.find_first_not_of("0123456789_") == std::string::npos;
    };
    for (auto& t : s.g.log().Texts())
        if (t != "正在加载..." && !isServiceLine(t) && !t.starts_with("Loading to ") && isLoaderLine(t))
            lines.push_back(t);
    EXPECT_EQ(lines, (std::vector<std::string>{"加载：Level 16 关", "16_15", "1", "循环关卡映射1:7", "循环关卡映射2:8",
                                               "创建：Level 16 关"}));
    auto* lm = VantorGame::Levels::LevelsManager::Instance();
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(lm->CurrentLevelIndex(), 16);
    EXPECT_FALSE(lm->loading->gameObject()->activeSelf()) << "the loading screen is hidden once loaded";
    // A later level replaces the scene; the persistent objects stay.
    lm->StartCoroutine(lm->LoadLevelAsync(17));
    for (int i = 0; i < 30 && s.g->RunningRoutineCount() > 0; ++i) s.g.Step();
    EXPECT_EQ(engine::SceneManager::Of(&s.g.engine())->GetActiveScene().name, "Vantor-Game-Level 11");
    EXPECT_EQ(VantorGame::Levels::LevelsManager::Instance(), lm);
}

}  // namespace

#include "game/Stats/BaseStats.h"
#include "engine/data/Resources.h"

namespace {

TEST(ShippedStats, EveryCharacterClassHasHitPoints) {
    Shipped s;
    auto table = engine::Resources::Load<VantorGame::Stats::Progression>("Stats/Progression");
    ASSERT_NE(table, nullptr);
    using VantorGame::Stats::CharacterClass;
    using VantorGame::Stats::Stat;
    for (auto c : {CharacterClass::Player, CharacterClass::Bandit, CharacterClass::BarrelIED}) {
        for (int level : {1, 5, 50}) EXPECT_GT(table->GetStat(Stat::Health, c, level), 0) << int(c) << " " << level;
    }
    EXPECT_TRUE(s.g.log().Errors().empty());
}

}  // namespace

#include "game/Control/EnemyController.h"
#include "game/Levels/FinishTrigger.h"

namespace {

// A level number is won by its scene only if the scene offers a win that applies at that
// number: a finish line or a finish object anywhere, downing every soldier only on a
// boss number (a multiple of five). The loop table must never send a boss scene, which
// has neither, to another number.
TEST(LevelStart, EveryLevelNumberCanBeWonInTheSceneItLoads) {
    int loopLength = 0;
    {
        Shipped s;
        s.RunLoad(1);
        loopLength = int(VantorGame::Levels::LevelsManager::Instance()->randLevel.size());
    }
    ASSERT_GT(loopLength, 0);
    for (int level = 1; level <= 15 + 2 * loopLength; ++level) {
        Shipped s;
        const std::string scene = s.RunLoad(level);
        SCOPED_TRACE("level " + std::to_string(level) + " in " + scene);
        auto* gm = VantorGame::Managers::GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        const bool finish = !s.g->FindObjectsOfType<VantorGame::Levels::FinishTrigger>().empty() || gm->finishHealthObj;
        const bool soldiers = !s.g->FindObjectsOfType<VantorGame::Control::EnemyController>().empty();
        if (level % 5 == 0) EXPECT_TRUE(finish || soldiers);
        else EXPECT_TRUE(finish) << "no finish line or finish object, and the boss rule does not apply here";
    }
}

}  // namespace
