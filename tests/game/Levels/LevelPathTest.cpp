/*
 * Exercises the waypoint path: walking its points, finding the cross point and branches, placing
 * markers along its segments, and offering the branch choice. The first tests build paths in code,
 * while the marker test loads them from scene text. The branch tests share a level in which the
 * path hides its marker canvas, starts a cinematic and, after a wait, hands the button positions
 * and a callback to the UI. The answer comes back through that callback to the path's listeners,
 * and the cinematic then runs backwards.
 */
#include <gtest/gtest.h>

#include "GameScene.h"
#include "game/Levels/LevelPath.h"
#include "game/Managers/UIManager.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

using namespace VantorGame;
using Levels::LevelPath;
using engine::Vector3;

namespace {

using PathWorld = gametest::GameScene;

// The path object stands at (10, 0, 5), so the local point (2, 0, 0) is reported as (12, 0, 5). An
// open path answers -1 after its last index, and setting closed turns just that answer into 0.
TEST(LevelPath, FiveWaypointsEndAfterTheLastUnlessClosed) {
    PathWorld p;
    LevelPath* path = p.MakePath("Path", {10, 0, 5}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    EXPECT_EQ(path->GetMaxWaypoint(), 5);
    EXPECT_EQ(path->GetWaypoint(2), Vector3(12, 0, 5)) << "world positions";
    const int open[] = {1, 2, 3, 4, -1};
    const int closed[] = {1, 2, 3, 4, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(path->GetNextIndex(i), open[i]) << i;
    path->closed = true;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(path->GetNextIndex(i), closed[i]) << i;
    int at = 0;
    // 23 steps from index 0 on five points are four full rounds and three more steps, which ends
    // at 3.
    for (int step = 0; step < 23; ++step) at = path->GetNextIndex(at);
    EXPECT_EQ(at, 3) << "a closed path goes round and never ends";

    // Waypoints are read anew on every query.
    path->transform()->GetChild(2)->SetLocalPosition({2, 1, 0});
    EXPECT_EQ(path->GetWaypoint(2), Vector3(12, 1, 5));
}

TEST(LevelPath, TheCrossPointAndBranchesAreLookedUpByIndex) {
    PathWorld p;
    LevelPath* path = p.MakePath("Path", {0, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    LevelPath* left = p.MakePath("Left", {0, 0, 0}, {{0, 0, 1}, {0, 0, 2}});
    LevelPath* right = p.MakePath("Right", {0, 0, 0}, {{0, 0, -1}, {0, 0, -2}});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(path->IsCrossPointWaypoint(i)) << "no cross point";
    path->crossPoint = engine::Ref<engine::Transform>(path->transform()->GetChild(1));
    path->branchPaths = {engine::Ref<LevelPath>(left), engine::Ref<LevelPath>(right)};
    EXPECT_FALSE(path->IsCrossPointWaypoint(0));
    EXPECT_TRUE(path->IsCrossPointWaypoint(1));
    // An index past the last waypoint is simply not the cross point. Unlike a bad branch index
    // below, it logs nothing.
    EXPECT_FALSE(path->IsCrossPointWaypoint(5));
    EXPECT_EQ(path->GetCrossPoint(), path->transform()->GetChild(1));
    EXPECT_EQ(path->GetBranchPaths(0), left);
    EXPECT_EQ(path->GetBranchPaths(1), right);
    EXPECT_TRUE(p.w.log().Errors().empty());
    EXPECT_EQ(path->GetBranchPaths(2), nullptr);
    EXPECT_EQ(path->GetBranchPaths(-1), nullptr);
    // One error for index 2 and one for -1. The empty error list checked before them shows that
    // the valid lookups were silent.
    ASSERT_EQ(p.w.log().Errors().size(), 2u);
    EXPECT_NE(p.w.log().Errors()[0].find("Path"), std::string::npos) << p.w.log().Errors()[0];
}

// Two paths from scene data. Main: segments of 2.2 and 0.2, markers under Markers.
// Loop (closed): segments of 1.25 and 0.25 (halves round to even), 1.75, and the
// closing one back to the start, markers at the root.
const char* kMarkedScene = R"({"objects": [
  {"id": "markers", "name": "Markers"},
  {"id": "main", "name": "Main", "transform": {"position": [0, 0, 4]},
   "components": [{"type": "VantorGame.Levels.LevelPath", "showWayPoint": true,
                   "pointPrefab": {"prefab": "prefabs/Marker"}, "pointsParentTrans": {"ref": "markers"}}],
   "children": [{"name": "A"}, {"name": "B", "transform": {"position": [2.2, 0, 0]}},
                {"name": "C", "transform": {"position": [2.2, 0, 0.2]}}]},
  {"id": "loop", "name": "Loop",
   "components": [{"type": "VantorGame.Levels.LevelPath", "showWayPoint": true, "closed": true,
                   "pointPrefab": {"prefab": "prefabs/Marker"}}],
   "children": [{"name": "A"}, {"name": "B", "transform": {"position": [1.25, 0, 0]}},
                {"name": "C", "transform": {"position": [1.25, 0, 0.25]}},
                {"name": "D", "transform": {"position": [1.25, 0, 2]}}]}
]})";

// Each segment gets its length divided by 0.5, rounded, and a tie goes to the even number: 1.25 /
// 0.5 = 2.5 gives 2, and 0.25 / 0.5 = 0.5 gives 0. Rounding ties up would give 3 and 1, and Loop
// would have 13 markers instead of 11.
TEST(LevelPath, MarkersStandEveryHalfUnitFromEachSegmentsStart) {
    PathWorld p;
    p.Load(kMarkedScene);
    LevelPath* main = p.Path("Main");
    ASSERT_EQ(main->pathPoints.size(), 4u) << "2.2 units get 4, 0.2 units none";
    for (size_t k = 0; k < 4; ++k) {
        engine::GameObject* marker = main->pathPoints[k].Get();
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->name, "Marker(Clone)");
        EXPECT_EQ(marker->transform()->parent(), p.w->Find("Markers")->transform());
        // The four markers stand 0, 0.5, 1 and 1.5 units along the segment, on the path's own z of
        // 4. The rest of the 2.2 units stays unmarked.
        EXPECT_NEAR(glm::distance(marker->transform()->position(), Vector3(0.5f * float(k), 0, 4)), 0, 1e-5f);
        EXPECT_NEAR(glm::distance(marker->transform()->forward(), Vector3(1, 0, 0)), 0, 1e-5f);
    }
    // Still the three children from the scene, because these markers went under Markers and not
    // under the path.
    EXPECT_EQ(main->GetMaxWaypoint(), 3);

    LevelPath* loop = p.Path("Loop");
    // 1.25 -> 2, 0.25 -> 0, 1.75 -> 4, and sqrt(1.25² + 2²) = 2.36 -> 5.
    ASSERT_EQ(loop->pathPoints.size(), 11u);
    // Indices 0 and 1 belong to the first segment and the second has none, so index 2 opens the
    // third. Its four markers take 2 to 5, which puts the start of the closing segment at 6.
    EXPECT_EQ(loop->pathPoints[2]->transform()->position(), Vector3(1.25f, 0, 0.25f)) << "the third segment's start";
    EXPECT_NEAR(glm::distance(loop->pathPoints[2]->transform()->forward(), Vector3(0, 0, 1)), 0, 1e-5f);
    EXPECT_EQ(loop->pathPoints[6]->transform()->position(), Vector3(1.25f, 0, 2)) << "the closing segment's start";
    EXPECT_EQ(loop->pathPoints[6]->transform()->parent(), nullptr);
    EXPECT_TRUE(p.w.log().Errors().empty());

    // Placing again starts the list over; earlier markers stay in the scene.
    size_t objects = p.w->ObjectCount();
    main->DrawPathObjs();
    EXPECT_EQ(main->pathPoints.size(), 4u);
    // Only pathPoints is started over, so a second call adds four objects beside the first four.
    // Code that redraws often must remove the old markers itself.
    EXPECT_EQ(p.w->ObjectCount(), objects + 4);
}

// Two settings that cannot work. Without a prefab nothing is placed; with the path as marker
// parent the markers are still placed, but at the scene root.
TEST(LevelPath, BadMarkerSettingsAreReportedAndLeaveTheWaypointsAlone) {
    PathWorld p;
    LevelPath* path = p.MakePath("Path", {0, 0, 0}, {{0, 0, 0}, {1, 0, 0}});
    path->DrawPathObjs();
    EXPECT_TRUE(path->pathPoints.empty());
    EXPECT_TRUE(p.w.log().Contains("pointPrefab")) << "no prefab to place";

    path->pointPrefab = p.db.LoadPrefab("prefabs/Marker");
    ASSERT_TRUE(path->pointPrefab);
    // A path's children are its waypoints, so two markers placed here would raise the waypoint
    // count from 2 to 4.
    path->pointsParentTrans = engine::Ref<engine::Transform>(path->transform());
    path->DrawPathObjs();
    EXPECT_EQ(path->pathPoints.size(), 2u);
    EXPECT_EQ(path->GetMaxWaypoint(), 2) << "markers under the path would become waypoints";
    EXPECT_EQ(path->pathPoints[0]->transform()->parent(), nullptr);
    EXPECT_TRUE(p.w.log().Contains("pointsParentTrans"));
}

// A path with its cross point, a marker canvas with three buttons (the middle one
// inactive), a two-second cinematic and the UI that shows the branch page.
struct BranchLevel : PathWorld {
    LevelPath* path = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::PlayableDirector* director = nullptr;
    Managers::UIManager* ui = nullptr;
    // Branch indices received by the path's listener, in order of arrival.
    std::vector<int32_t> chosen;
    // Used both to place the buttons and as the list the UI must receive, so the order matters.
    const std::vector<Vector3> buttonAt{{-3, 1, 8}, {0, 1, 9}, {3, 1, 8}};

    BranchLevel() {
        auto* uiObject = w.Create("UI");
        auto* fsm = uiObject->AddComponent<engine::StateMachine>();
        fsm->entryState = "游戏中";
        // The wildcard lets the branch page open from whatever state the machine is in, here the
        // entry state.
        fsm->transitions = {{"*", "BranchPage", "分支页"}};
        ui = uiObject->AddComponent<Managers::UIManager>();

        auto* marks = w.Create("BranchMarks");
        canvas = marks->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
        for (size_t i = 0; i < buttonAt.size(); ++i) {
            auto* b = w.Create("Choice" + std::to_string(i), marks);
            b->transform()->SetPosition(buttonAt[i]);
            b->AddComponent<engine::Button>();
            // An inactive middle button shows whether positions are gathered from all buttons. If
            // it were left out, the third choice would move to index 1 and the answer would name
            // the wrong branch.
            if (i == 1) b->SetActive(false);
        }
        auto* cinematic = w.Create("Cinematic");
        director = cinematic->AddComponent<engine::PlayableDirector>();
        director->playableAsset = std::make_shared<engine::TimelineAsset>();
        director->playableAsset->duration = 2;

        // The path gets its cross point, canvas, director and listener within one batch and before
        // the first step, because the canvas must already be hidden once that step is over.
        w->BeginBatch();
        path = MakePath("Path", {0, 0, 0}, {{0, 0, 0}, {0, 0, 5}});
        path->crossPoint = engine::Ref<engine::Transform>(path->transform()->GetChild(1));
        path->uiBranch = engine::Ref<engine::Canvas>(canvas);
        path->playDir = engine::Ref<engine::PlayableDirector>(director);
        // The listener captures this, so a BranchLevel must stay where it was built and must not
        // be copied or moved.
        path->OnSelectBranchIndex.AddListener([this](int32_t i) { chosen.push_back(i); });
        w->EndBatch();
        w.Step();
    }
};

// The cinematic starts at once, but the page waits 0.3 s. The two waits of 0.28 s and 0.04 s put
// one check on each side of that limit.
TEST(LevelPath, TheBranchChoiceWaitsThenOffersEveryMarkedPlaceInOrder) {
    BranchLevel l;
    EXPECT_FALSE(l.canvas->gameObject()->activeSelf()) << "hidden from the first frame";
    // Shown again by hand, so that the check after ShowBranchUI sees that call hide the canvas and
    // not the hiding at start-up.
    l.canvas->gameObject()->SetActive(true);
    l.path->ShowBranchUI();
    EXPECT_FALSE(l.canvas->gameObject()->activeSelf());
    EXPECT_EQ(l.director->state(), engine::PlayState::Playing);
    l.w.StepSeconds(0.28f);
    EXPECT_TRUE(l.ui->branchPoses.empty()) << "not before 0.3 s";
    EXPECT_NE(l.ui->fsm->CurrentState(), "分支页");
    l.w.StepSeconds(0.04f);
    EXPECT_EQ(l.ui->branchPoses, l.buttonAt) << "the inactive button keeps its place";
    EXPECT_EQ(l.ui->fsm->CurrentState(), "分支页");
    ASSERT_TRUE(l.ui->branchAction);
    EXPECT_TRUE(l.chosen.empty());
}

TEST(LevelPath, TheAnswerReachesTheListenersAndRunsTheCinematicBack) {
    BranchLevel l;
    l.path->ShowBranchUI();
    l.w.StepSeconds(1);
    // After one second the two-second cinematic is still in the middle, so there is time to run
    // back through and the end has not been reached.
    const double playedTo = l.director->time();
    EXPECT_GT(playedTo, 0.6);
    l.ui->branchAction(2);
    EXPECT_EQ(l.chosen, std::vector<int32_t>{2});
    EXPECT_EQ(l.director->state(), engine::PlayState::Paused);
    l.w.Step();
    EXPECT_NEAR(l.director->time(), playedTo - l.w.dt, 1e-4) << "back by one frame's time per frame";
    // With one frame already taken back, this leaves a little under 0.1 s on the cinematic. The
    // 0.2 s after it would pass the start, so the time has to stop at 0 and not go negative.
    l.w.StepSeconds(float(playedTo) - 0.1f);
    EXPECT_GT(l.director->time(), 0);
    l.w.StepSeconds(0.2f);
    EXPECT_EQ(l.director->time(), 0) << "stops at the start";
    EXPECT_EQ(l.director->state(), engine::PlayState::Paused);
}

TEST(LevelPath, WithoutItsPartsTheChoiceStaysOpenQuietlyOrSaysWhy) {
    {
        BranchLevel l;
        l.path->uiBranch = nullptr;
        l.path->ShowBranchUI();
        l.w.StepSeconds(1);
        // Without the canvas the call ends before it touches the director, so the cinematic does
        // not play and no page opens.
        EXPECT_EQ(l.director->state(), engine::PlayState::Paused) << "no marker canvas: nothing happens";
        EXPECT_TRUE(l.ui->branchPoses.empty());
    }
    {
        BranchLevel l;
        l.path->ShowBranchUI();
        l.w->Destroy(l.path->gameObject());
        l.w.Step();
        EXPECT_TRUE(l.ui->branchPoses.empty()) << "the path went away before the page opened";
    }
    {
        BranchLevel l;
        l.path->ShowBranchUI();
        l.w.StepSeconds(0.4f);
        // By now the page is open and the UI holds the path's callback, which outlives the path.
        // Calling it must reach no listener.
        l.w->Destroy(l.path->gameObject());
        l.w.Step();
        l.ui->branchAction(0);  // the page answers after the path is gone
        EXPECT_TRUE(l.chosen.empty());
    }
    {
        BranchLevel l;
        l.w->Destroy(l.ui->gameObject());
        l.w.Step();
        l.path->ShowBranchUI();
        l.w.StepSeconds(0.4f);
        // The missing UI is reported once the 0.3 s wait is over, hence the 0.4 s step before this
        // check.
        EXPECT_TRUE(l.w.log().Contains("UIManager"));
    }
}

}  // namespace
