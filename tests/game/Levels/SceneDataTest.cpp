/*
 * Loads one JSON scene that names movement, ragdoll, tween and level path components by their type
 * strings, then finds the objects by name and checks that the components exist and hold the values
 * and references the JSON gave them.
 */
#include <gtest/gtest.h>

#include "game/Core/ActionScheduler.h"
#include "game/Core/RagdollController.h"
#include "game/Core/TweenCtrl.h"
#include "GameScene.h"
#include "game/Levels/CinematicTrigger.h"
#include "game/Levels/FinishTrigger.h"
#include "game/Movement/Mover.h"
#include "engine/physics/Rigidbody.h"

using namespace VantorGame;

namespace {

// Every component of movement and the level path, as a level file names them.
TEST(SceneData, MovementAndPathComponentsLoadUnderTheirNames) {
    gametest::GameScene s;
    // Both references point forward: the ragdoll names "hips", a child listed after it, and the
    // path names "next", the last object of the scene. Loading has to connect them although the
    // target comes later in the text.
    s.Load(R"({"objects": [
      {"id": "soldier", "name": "Soldier", "components": [
        {"type": "NavMeshAgent"},
        {"type": "VantorGame.Core.ActionScheduler"},
        {"type": "VantorGame.Movement.Mover", "maxSpeed": 4.5, "maxNavPathLength": 25},
        {"type": "VantorGame.Core.RagdollController", "ragdollRigidbodys": [{"ref": "hips"}]},
        {"type": "VantorGame.Core.TweenCtrl"}],
       "children": [{"id": "hips", "name": "Hips", "components": [{"type": "Rigidbody"}]}]},
      {"name": "Goal", "components": [{"type": "VantorGame.Levels.FinishTrigger"}]},
      {"name": "Intro", "components": [{"type": "PlayableDirector"}, {"type": "VantorGame.Levels.CinematicTrigger"}]},
      {"name": "Path", "components": [{"type": "VantorGame.Levels.LevelPath", "closed": true,
                                       "nextPath": {"ref": "next"}, "branchPaths": [{"ref": "next"}]}],
       "children": [{"name": "A"}, {"name": "B"}]},
      {"id": "next", "name": "Next", "components": [{"type": "VantorGame.Levels.LevelPath"}]}
    ]})");
    auto* soldier = s.w->Find("Soldier");
    auto* mover = soldier->GetComponent<Movement::Mover>();
    ASSERT_TRUE(mover);
    EXPECT_EQ(mover->maxSpeed, 4.5f);
    EXPECT_EQ(mover->maxNavPathLength, 25);
    // The JSON gives Mover no value for this pointer; the only agent around is the NavMeshAgent
    // listed before it on the same object.
    EXPECT_TRUE(mover->navMeshAgent) << "found at creation";
    EXPECT_TRUE(soldier->GetComponent<Core::ActionScheduler>());
    EXPECT_TRUE(soldier->GetComponent<Core::TweenCtrl>());
    auto* ragdoll = soldier->GetComponent<Core::RagdollController>();
    // Stops the test here if the list is empty, since the next line reads element 0.
    ASSERT_EQ(ragdoll->ragdollRigidbodys.size(), 1u);
    EXPECT_EQ(ragdoll->ragdollRigidbodys[0]->name(), "Hips");
    EXPECT_TRUE(s.w->Find("Goal")->GetComponent<Levels::FinishTrigger>());
    EXPECT_TRUE(s.w->Find("Intro")->GetComponent<Levels::CinematicTrigger>());
    Levels::LevelPath* path = s.Path("Path");
    EXPECT_TRUE(path->closed);
    // The next path and the single branch name the same object, so both calls must return the very
    // same LevelPath pointer.
    EXPECT_EQ(path->GetNextPath(), s.Path("Next"));
    EXPECT_EQ(path->GetBranchPaths(0), s.Path("Next"));
}

}  // namespace
