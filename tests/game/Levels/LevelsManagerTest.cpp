/*
 * Runs level loads against small scenes written for the test and checks which scene opens, what is
 * logged, what the loading screen shows and which level events go out. A level number is first
 * turned into a scene number through the base table or, past the last base level, the loop table;
 * the load coroutine then opens that scene. The Loader fixture prepares the tables, scenes and
 * loading screen, and steps the world until the coroutine ends. One manager stays in charge across
 * scene changes and keeps the current level number.
 */
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "game/Levels/LevelsManager.h"
#include "game/VantorGame.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using VantorGame::Levels::LevelsManager;

namespace {

struct Loader {
    engine::testing::GameWorld g{VantorGame::RegisterAll};
    LevelsManager* lm = nullptr;
    engine::Slider* bar = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* screen = nullptr;

    // Scenes "Vantor-Game-Level 1..count" in the build list; 15 base levels mapped to
    // scenes 101.. so that scene numbers differ from level numbers.
    explicit Loader(int baseLevels = 15, std::vector<int32_t> loop = {4, 9, 14}) {
        std::vector<std::string> scenes;
        for (int i = 1; i <= baseLevels; ++i) {
            std::string name = LevelsManager::SceneName(100 + i);
            scenes.push_back(name);
            // Each scene has its own small content, so that a load really succeeds and the active
            // scene's name tells which one opened.
            g.WriteAsset("scenes/" + name + ".json",
                         "{\"objects\": [{\"name\": \"Level content " + std::to_string(100 + i) + "\"}]}");
        }
        g.WriteBuildList(scenes);
        auto* root = g->CreateGameObject("Persistent");
        lm = root->AddComponent<LevelsManager>();
        lm->maxBaseLevel = baseLevels;
        for (int i = 1; i <= baseLevels; ++i) lm->levelMapping.push_back(100 + i);
        lm->randLevel = loop;
        screen = g->CreateGameObject("Loading", root->transform());
        bar = g->CreateGameObject("Bar", screen->transform())->AddComponent<engine::Slider>();
        label = g->CreateGameObject("Label", screen->transform())->AddComponent<engine::Text>();
        lm->progress = engine::Ref<engine::Slider>(bar);
        lm->Text = engine::Ref<engine::Text>(label);
        lm->loading = engine::Ref<engine::Transform>(screen->transform());
        // Hidden at the start, so a visible screen later can only be the work of a load.
        screen->SetActive(false);
        // One frame passes before any test body runs. The frame rate and screen sleep test relies
        // on this step and takes none of its own.
        g.Step();
    }

    // Runs a load to its end (bounded), returns the loaded scene's name.
    std::string Load(int level) {
        lm->StartCoroutine(lm->LoadLevelAsync(level));
        // Stops after 20 frames, so a load that never finishes shows up as a wrong result and does
        // not hang the test run.
        for (int i = 0; i < 20 && g->RunningRoutineCount() > 0; ++i) g.Step();
        // After a failed load this is the scene that was active before, so the name alone does not
        // prove that the load worked.
        return engine::SceneManager::Of(&g.engine())->GetActiveScene().name;
    }

    std::vector<std::string> LevelEvents() const {
        std::vector<std::string> out;
        for (auto& e : const_cast<Loader*>(this)->g.analytics().OfType("level"))
            out.push_back(e.params.at("state") + " " + e.name);
        return out;
    }
};

// Levels up to maxBaseLevel use levelMapping[level - 1]. Past it, (level - 15) % 3 picks the loop
// entry, counted from 1, with 0 standing for the last: level 17 gives 2, entry 9, scene 110, and
// level 18 gives 0, entry 14, scene 115.
TEST(LevelsManager, LevelNumbersMapThroughTheBaseAndLoopTables) {
    Loader l;
    struct Case {
        int level;
        int scene;
    };
    // Loop table [4, 9, 14]: 16, 19, 22 take levelMapping[4]; 18, 21 take levelMapping[14].
    const Case cases[] = {{1, 101}, {15, 115}, {16, 105}, {17, 110}, {18, 115}, {19, 105}, {21, 115}, {22, 105}};
    for (const Case& c : cases) EXPECT_EQ(l.lm->SceneNumberFor(c.level), c.scene) << "level " << c.level;

    // With -1 there is no loop, so the table itself is the limit: with 40 entries, level 40 is the
    // last that has a scene and 41 gives no number.
    l.lm->maxBaseLevel = -1;
    l.lm->levelMapping.resize(40);
    l.lm->levelMapping[39] = 777;
    EXPECT_EQ(l.lm->SceneNumberFor(40), 777) << "no loop: level 40 is levelMapping[39]";
    EXPECT_EQ(l.lm->SceneNumberFor(41), std::nullopt);
    EXPECT_TRUE(l.g.log().Contains("levelMapping"));

    l.lm->maxBaseLevel = 15;
    l.lm->randLevel = {99};
    EXPECT_EQ(l.lm->SceneNumberFor(16), std::nullopt) << "a loop entry outside the table is an error, not a crash";

    // A negative maxBaseLevel with the largest level number: (2147483647 + 5) % 3 is 0,
    // so the last loop entry, 14, gives levelMapping[14].
    l.lm->randLevel = {4, 9, 14};
    l.lm->maxBaseLevel = -5;
    // INT32_MAX + 5 does not fit in a signed 32-bit number, so the manager cannot work out this
    // difference in plain int32 arithmetic.
    EXPECT_EQ(l.lm->SceneNumberFor(INT32_MAX), 115);
}

// The middle lines trace the mapping of level 16: the level and the base count, the remainder 1,
// the first loop entry 4, and levelMapping[4], which is 105. Their wording and order are pinned,
// so a change to the log output must be made here too.
TEST(LevelsManager, LoopPathLogsItsMappingStepsInOrder) {
    Loader l;
    // Drops what building the fixture logged, so the comparison covers this load alone.
    l.g.log().Clear();
    EXPECT_EQ(l.Load(16), "Vantor-Game-Level 105");
    std::vector<std::string> lines;
    for (auto& t : l.g.log().Texts())
        if (t != "正在加载...") lines.push_back(t);
    std::vector<std::string> expected = {"加载：Level 16 关", "16_15", "1", "循环关卡映射1:4", "循环关卡映射2:105",
                                         "创建：Level 16 关"};
    EXPECT_EQ(lines, expected);
}

// Numbers below 1 are raised to 1. Starting level N reports level N - 1 as complete, even if it
// was not played in this session; level 1 has none below it and reports only its own begin.
TEST(LevelsManager, LowNumbersLoadLevelOneAndEveryLaterLoadReportsTheLevelBelow) {
    struct Case {
        int asked;
        int level;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {0, 1, {"begin Level 1"}},
        {-3, 1, {"begin Level 1"}},
        {1, 1, {"begin Level 1"}},
        {2, 2, {"complete Level 1", "begin Level 2"}},
        {6, 6, {"complete Level 5", "begin Level 6"}},
    };
    for (const Case& c : cases) {
        // A new Loader for each case, so events and the level number do not carry over.
        Loader l;
        EXPECT_EQ(l.Load(c.asked), LevelsManager::SceneName(100 + c.level));
        EXPECT_EQ(l.lm->CurrentLevelIndex(), c.level);
        EXPECT_EQ(l.LevelEvents(), c.events) << "asked " << c.asked;
    }
    Loader again;
    again.Load(6);
    again.Load(6);
    EXPECT_EQ(again.LevelEvents(),
              (std::vector<std::string>{"complete Level 5", "begin Level 6", "complete Level 5", "begin Level 6"}))
        << "a reload reports the level below as complete again";
}

TEST(LevelsManager, OnlyTheFirstLoadShowsTheLoadingScreen) {
    Loader l;
    // The coroutine runs up to its first wait inside this call, which is why the screen, label and
    // bar can be checked without a step.
    l.lm->StartCoroutine(l.lm->LoadLevelAsync(1));
    EXPECT_TRUE(l.screen->activeSelf());
    EXPECT_TRUE(l.lm->isLoading);
    // The first update and the first pass of the wait loop run at once: progress 0 shows
    // 5% and then 10%, and the bar stands at progress + 0.1.
    EXPECT_EQ(l.label->text, "10%");
    EXPECT_FLOAT_EQ(l.bar->value(), 0.1f);
    for (int i = 0; i < 20 && l.g->RunningRoutineCount() > 0; ++i) l.g.Step();
    EXPECT_FALSE(l.screen->activeSelf());
    EXPECT_TRUE(l.lm->isLoading) << "never cleared";

    // Marks on the hidden screen show whether the next load still drives it.
    l.label->text = "0";
    l.bar->SetValueWithoutNotify(0);
    l.lm->StartCoroutine(l.lm->LoadLevelAsync(2));
    EXPECT_FALSE(l.screen->activeSelf()) << "later loads run behind the fader";
    EXPECT_EQ(l.label->text, "10%") << "the hidden label still follows the load";
    EXPECT_FLOAT_EQ(l.bar->value(), 0.1f) << "and so does the hidden bar";
    for (int i = 0; i < 20 && l.g->RunningRoutineCount() > 0; ++i) l.g.Step();
    EXPECT_FALSE(l.screen->activeSelf()) << "and it stays hidden to the end";
    EXPECT_EQ(engine::SceneManager::Of(&l.g.engine())->GetActiveScene().name, LevelsManager::SceneName(102));
}

// The extra points are added before rounding. 0.015 gives 1.5 + 5 = 6.5 and so 6, while rounding
// 1.5 first would give 7; 0.025 gives 7.5 and so 8, where rounding first would give 7. The cap
// matters at progress 1.0, where the sum is 110.
TEST(LevelsManager, PercentRoundsHalvesToEvenAndCapsAtOneHundred) {
    EXPECT_EQ(LevelsManager::LoadingPercent(0.9f, 5), 95);
    EXPECT_EQ(LevelsManager::LoadingPercent(0.9f, 10), 100);
    EXPECT_EQ(LevelsManager::LoadingPercent(1.0f, 10), 100);
    EXPECT_EQ(LevelsManager::LoadingPercent(0.015f, 5), 6) << "6.5 rounds to 6";
    EXPECT_EQ(LevelsManager::LoadingPercent(0.025f, 5), 8) << "7.5 rounds to 8";
}

// Level 2 maps to a scene that cannot be opened. The coroutine must end, the old scene stays
// active, and the current number is already 2.
TEST(LevelsManager, AMissingSceneEndsTheLoadWithAnErrorAndNoCrash) {
    Loader l(3, {});
    l.lm->levelMapping = {101, 555, 103};  // 555 is in no build list
    l.Load(1);
    std::string before = engine::SceneManager::Of(&l.g.engine())->GetActiveScene().name;
    l.lm->StartCoroutine(l.lm->LoadLevelAsync(2));
    for (int i = 0; i < 5; ++i) l.g.Step();
    EXPECT_EQ(l.g->RunningRoutineCount(), 0u);
    EXPECT_TRUE(l.g.log().Contains("Vantor-Game-Level 555"));
    EXPECT_EQ(engine::SceneManager::Of(&l.g.engine())->GetActiveScene().name, before);
    EXPECT_EQ(l.lm->CurrentLevelIndex(), 2) << "the number is taken before the load";
    // The level below is reported before the scene is looked for, and no begin follows because the
    // load stopped.
    EXPECT_EQ(l.LevelEvents().back(), "complete Level 1");
}

// The cases run on one manager in this order: the good load in second place shows that the earlier
// message is cleared. Level 4 has no scene because the base has three levels and the loop table is
// empty.
TEST(LevelsManager, AFailedLoadSaysWhyUntilTheNextLoadWorks) {
    Loader l(3, {});
    // The entry "colour" is not one the scene format accepts, so this scene is in the build list
    // but fails when it is read.
    l.g.WriteAsset("scenes/" + LevelsManager::SceneName(103) + ".json", R"({"objects": [{"name": "X", "colour": 1}]})");
    l.lm->levelMapping = {101, 555, 103};  // 555 is in no build list, 103 is broken
    struct Case {
        int level;
        std::string why;  // a fragment; empty: the load worked
    } cases[] = {
        {2, "level 2: scene 'Vantor-Game-Level 555' is not in the build list"},
        {1, ""},
        {3, "level 3: scene 'Vantor-Game-Level 103' has errors (scenes/Vantor-Game-Level 103.json"},
        {4, "level 4 maps to no scene"},
    };
    for (const Case& c : cases) {
        l.Load(c.level);
        SCOPED_TRACE(c.level);
        if (c.why.empty()) EXPECT_EQ(l.lm->LoadFailure(), "");
        else EXPECT_NE(l.lm->LoadFailure().find(c.why), std::string::npos) << l.lm->LoadFailure();
    }
}

TEST(LevelsManager, ASecondCopyDestroysItselfAndTheFirstKeepsItsNumberAcrossLoads) {
    Loader l;
    l.Load(3);
    EXPECT_EQ(LevelsManager::Instance(), l.lm);
    auto* copy = l.g->CreateGameObject("Another")->AddComponent<LevelsManager>();
    // A Ref turns false when its object is destroyed, whereas the raw copy pointer must not be
    // used after the step below.
    engine::Ref<engine::GameObject> copyObject(copy->gameObject());
    l.g.Step();
    EXPECT_FALSE(copyObject);
    EXPECT_EQ(LevelsManager::Instance(), l.lm);
    EXPECT_EQ(l.lm->CurrentLevelIndex(), 3);
    EXPECT_TRUE(l.lm->gameObject()->IsPersistent());
    // A scene change that is not a level load (the home scene, say) keeps it and its number.
    ASSERT_TRUE(engine::SceneManager::Of(&l.g.engine())->LoadScene(LevelsManager::SceneName(107)));
    l.g.Step();
    EXPECT_EQ(LevelsManager::Instance(), l.lm);
    EXPECT_EQ(l.lm->CurrentLevelIndex(), 3);
    EXPECT_EQ(l.Load(4), LevelsManager::SceneName(104));
    EXPECT_EQ(LevelsManager::Instance(), l.lm);
}

// The number is set directly because the answer depends only on the current level, so no scenes
// need loading.
TEST(LevelsManager, BossLevelsAreMultiplesOfFive) {
    Loader l;
    EXPECT_FALSE(LevelsManager::IsBossLevel()) << "before the first load";
    for (int level : {4, 5, 6, 10}) {
        l.lm->currentLevelIndex = level;
        EXPECT_EQ(LevelsManager::IsBossLevel(), level % 5 == 0) << level;
    }
}

// Before a load there is no level to fail, so quitting sends nothing. After loading level 4 the
// last event is its failure, following the complete and begin events of the load.
TEST(LevelsManager, QuittingReportsTheCurrentLevelAsFailedOnlyAfterALoad) {
    Loader l;
    l.g->SendApplicationQuit();
    EXPECT_TRUE(l.LevelEvents().empty());
    l.Load(4);
    l.g->SendApplicationQuit();
    EXPECT_EQ(l.LevelEvents().back(), "fail Level 4");
}

// Reads the settings left by the step in Loader's constructor, so the manager must have applied
// them by the end of its first frame.
TEST(LevelsManager, FirstFrameAsksForSixtyFramesAndAWakeScreen) {
    Loader l;
    EXPECT_EQ(l.g->settings.targetFrameRate, 60);
    EXPECT_TRUE(l.g->settings.screenNeverSleep);
}

}  // namespace
