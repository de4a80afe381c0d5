/*
 * Moves a player and a crate into trigger volumes and checks that finish volumes win the level and
 * a cinematic volume starts its timeline, each of them once and only for the player. The tests
 * build their own TriggerLevel, whose constructor wires the game flow, the volumes and the bodies
 * and then starts the level. Control runs from Place, which moves an object and steps the world,
 * through the volume to the game manager or the director; the tests read the outcome from the
 * alreadyTriggered flags, the win counter and the director's state.
 */
#include <gtest/gtest.h>

#include "game/Levels/CinematicTrigger.h"
#include "game/Levels/FinishTrigger.h"
#include "game/Managers/GameManager.h"
#include "World.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace VantorGame;
using engine::Vector3;

namespace {

// A started level along the x axis: two finish volumes (x = 0 and x = 10), a
// cinematic volume at x = 20, the player (a capsule on a kinematic body with a
// second collider, also tagged "Player", on a child) and an untagged crate.
struct TriggerLevel {
    engine::testing::World w;
    Managers::GameManager* gm = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* crate = nullptr;
    Levels::FinishTrigger* finish = nullptr;
    Levels::FinishTrigger* secondFinish = nullptr;
    Levels::CinematicTrigger* cinematic = nullptr;
    engine::PlayableDirector* director = nullptr;
    int wins = 0;

    TriggerLevel() {
        w->AddSubsystem<engine::PhysicsWorld>();
        w->AddSubsystem<engine::AnimationSystem>();
        auto* flow = w.Create("GameManager");
        auto* fsm = flow->AddComponent<engine::StateMachine>();
        // The states mean "default", "game started" and "game won". GameWin has no transition out
        // of the default state, so the level must be started before a win can happen.
        fsm->entryState = "默认";
        // The won state stays open to "GameWin": only the game flow's guard ends the level.
        fsm->transitions = {{"默认", "StartGame", "游戏开始"}, {"游戏开始", "GameWin", "游戏胜利"},
                            {"游戏胜利", "GameWin", "游戏胜利"}, {"游戏胜利", "Restart", "默认"}};
        gm = flow->AddComponent<Managers::GameManager>();
        // The listener captures this, so a TriggerLevel must not be copied or moved after it is
        // built.
        gm->OnGameWin.AddListener([this] { ++wins; });

        finish = Volume("Finish", 0)->AddComponent<Levels::FinishTrigger>();
        secondFinish = Volume("Finish 2", 10)->AddComponent<Levels::FinishTrigger>();
        auto* cine = Volume("Cinematic", 20);
        director = cine->AddComponent<engine::PlayableDirector>();
        director->playableAsset = std::make_shared<engine::TimelineAsset>();
        // Long compared with the two frames that Place runs, so the timeline is still playing when
        // its state is checked.
        director->playableAsset->duration = 5;
        cinematic = cine->AddComponent<Levels::CinematicTrigger>();

        player = w.Create("Player");
        player->tag = "Player";
        player->AddComponent<engine::CapsuleCollider>()->SetRadius(0.3f);
        player->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* hitBox = w.Create("HitBox", player);
        // With the tag on the child as well, one move into a volume brings in two colliders that
        // count as the player, so a trigger that failed to remember its first entry could fire
        // twice.
        hitBox->tag = "Player";
        hitBox->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        crate = w.Create("Crate");
        crate->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        crate->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // Place steps the world, so the player goes first: no frame runs before it stands at -5,
        // clear of the finish box.
        Place(player, -5);
        Place(crate, -8);
        w.Step();
        gm->StartGame();
    }
    // The box is 2 wide and centred on x, so the finish spans -1 to 1, the second one 9 to 11 and
    // the cinematic 19 to 21.
    engine::GameObject* Volume(const std::string& name, float x) {
        auto* go = w.Create(name);
        go->transform()->SetPosition({x, 0, 0});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        return go;
    }
    // This is a jump and not a sweep: going from -5 to 20 enters neither finish volume on the way,
    // which the cinematic test needs for its count of zero wins. The frames after the move let the
    // overlap be noticed and handled.
    void Place(engine::GameObject* go, float x) {
        go->transform()->SetPosition({x, 0, 0});
        w.Step(2);
    }
};

TEST(FinishTrigger, ThePlayerWinsOnceHoweverOftenItEnters) {
    TriggerLevel l;
    l.Place(l.crate, 0);
    EXPECT_FALSE(l.finish->alreadyTriggered) << "only the player counts";
    EXPECT_EQ(l.wins, 0);
    l.Place(l.player, 0);  // both of the player's colliders enter
    EXPECT_TRUE(l.finish->alreadyTriggered);
    EXPECT_EQ(l.wins, 1);
    EXPECT_EQ(l.gm->IsGameOver(), 1);
    // With the game flow running again, the spent volume still does nothing.
    l.gm->fsm->Fire("Restart");
    // Restart and StartGame bring the state machine back to where GameWin is accepted, so only the
    // volume's own flag can hold the count at 1.
    l.gm->StartGame();
    // Steps out first, since coming back to 0 counts as an entry only after leaving.
    l.Place(l.player, -5);
    l.Place(l.player, 0);
    EXPECT_EQ(l.wins, 1);
    l.Place(l.player, 10);
    EXPECT_TRUE(l.secondFinish->alreadyTriggered) << "each volume is armed on its own";
    EXPECT_EQ(l.wins, 2);
}

TEST(FinishTrigger, ASecondVolumeAfterTheWinChangesNothing) {
    TriggerLevel l;
    l.Place(l.player, 0);
    ASSERT_EQ(l.wins, 1);
    // No restart this time: the game is still won when the second volume fires.
    l.Place(l.player, 10);
    EXPECT_TRUE(l.secondFinish->alreadyTriggered) << "the volume fired";
    EXPECT_EQ(l.wins, 1) << "the level was already won";
    EXPECT_EQ(l.gm->IsGameOver(), 1);
}

TEST(CinematicTrigger, PlaysItsTimelineTheFirstTimeThePlayerEnters) {
    TriggerLevel l;
    l.Place(l.crate, 20);
    EXPECT_EQ(l.director->state(), engine::PlayState::Paused);
    l.Place(l.player, 20);
    EXPECT_TRUE(l.cinematic->alreadyTriggered);
    EXPECT_EQ(l.director->state(), engine::PlayState::Playing);
    // Stopping makes the state read Paused again, so a second start would show up as Playing in
    // the last check.
    l.director->Stop();
    // At 25 the player is clear of the volume's edge at 21, so the next move is a new entry.
    l.Place(l.player, 25);
    l.Place(l.player, 20);
    EXPECT_EQ(l.director->state(), engine::PlayState::Paused) << "spent: it does not play again";
    EXPECT_EQ(l.wins, 0);
}

}  // namespace
