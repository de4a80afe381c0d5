/*
 * Runs a navmesh soldier in a small simulated world and checks how it moves, how it reports its
 * speed and how it shares control with other actions. Each test builds its own Strip, gives orders
 * through the mover or the scheduler, and reads the outcome from the agent, the animator or the
 * scheduler. The components work together by sitting on the same soldier, so an order to the mover
 * shows up on the agent. Orders are checked straight away, while effects that belong to a frame,
 * such as the animator's speed or the agent switching off, need the world stepped first.
 */
#include <gtest/gtest.h>

#include "game/Attributes/Health.h"
#include "game/Core/ActionScheduler.h"
#include "game/Movement/Mover.h"
#include "World.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"

using namespace VantorGame;
using engine::Vector3;

namespace {

// A long strip of floor (x from -10 to 50, top at y = 0) and a separate island
// beyond it, with one soldier standing at the origin.
struct Strip {
    engine::testing::World w;
    engine::GameObject* soldier = nullptr;
    Movement::Mover* mover = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    Core::ActionScheduler* scheduler = nullptr;

    // Stays null unless the Strip is built with withHealth, so a test that reads it has to pass
    // true.
    Attributes::Health* health = nullptr;

    explicit Strip(bool withHealth = false) {
        w->AddSubsystem<engine::NavigationSystem>();
        w->AddSubsystem<engine::AnimationSystem>();
        Floor("Strip", {20, -0.1f, 0}, {60, 0.2f, 6});
        // Centre 60 and width 6 make the island span x from 57 to 63. The strip ends at 50, so a
        // gap of 7 units keeps a path from reaching it.
        Floor("Island", {60, -0.1f, 0}, {6, 0.2f, 6});
        soldier = w.Create("Soldier");
        agent = soldier->AddComponent<engine::NavMeshAgent>();
        scheduler = soldier->AddComponent<Core::ActionScheduler>();
        if (withHealth) health = soldier->AddComponent<Attributes::Health>();
        mover = soldier->AddComponent<Movement::Mover>();
    }
    void Floor(const std::string& name, const Vector3& at, const Vector3& size) {
        auto* go = w.Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
    }
};

// Stands for the fighter: an action that counts its cancellations.
class TestAttack : public engine::Component, public Core::IAction {
public:
    // Zero after a replacement or a restart would mean the scheduler never told this action to
    // stop, which is what the scheduler tests look at.
    int cancels = 0;
    void Cancel() override { ++cancels; }
    bool WantsUpdates() const override { return false; }
};

// The agent's full speed is 6, so a fraction of 0.5 gives 3. A fraction of 1.5 is cut to 1 and
// gives 6, and -1 is raised to 0.
TEST(Mover, TheSpeedFractionIsClampedToZeroToOne) {
    struct Case {
        float fraction, speed;
    } cases[] = {{1.5f, 6}, {-1, 0}, {0.5f, 3}, {1, 6}};
    for (const Case& c : cases) {
        Strip s;
        // Stopped beforehand, so the isStopped check below proves that MoveTo itself sets the
        // agent going again.
        s.agent->SetIsStopped(true);
        s.mover->MoveTo({10, 0, 0}, c.fraction);
        EXPECT_FLOAT_EQ(s.agent->speed(), c.speed) << "fraction " << c.fraction;
        EXPECT_FALSE(s.agent->isStopped());
        EXPECT_NEAR(s.agent->destination().x, 10, 0.2f);
    }
}

// The soldier stands at the origin and the strip is straight, so the x of a target on it is also
// the length of the path: 40 passes the default limit and 41 does not.
TEST(Mover, CanMoveToAcceptsCompletePathsUpToTheLongestLength) {
    struct Case {
        Vector3 to;
        bool ok;
        const char* what;
    } cases[] = {
        {{40, 0, 0}, true, "40 units of path"},
        {{41, 0, 0}, false, "41 units of path"},
        {{60, 0, 0}, false, "the island: only a partial path"},
        {{0, 0, 80}, false, "off the navmesh: no path"},
        {{-5, 0, 2}, true, "close by"},
    };
    // One Strip serves all the cases because the world is never stepped, so every path starts at
    // the origin.
    Strip s;
    for (const Case& c : cases) EXPECT_EQ(s.mover->CanMoveTo(c.to), c.ok) << c.what;
    // The limit is read at the time of the call: with 45 the same 41-unit path that was refused
    // above is accepted.
    s.mover->maxNavPathLength = 45;
    EXPECT_TRUE(s.mover->CanMoveTo({41, 0, 0}));
}

// Paths with no corner or a single corner have no segment and measure 0. With three corners the
// legs add up: 5 for the 3-4-5 triangle, then 6 along z, making 11.
TEST(Mover, PathLengthSumsTheSegmentsBetweenCorners) {
    struct Case {
        std::vector<Vector3> corners;
        float length;
    } cases[] = {
        {{}, 0},
        {{{3, 0, 4}}, 0},
        {{{0, 0, 0}, {3, 0, 4}}, 5},
        {{{0, 0, 0}, {3, 0, 4}, {3, 0, 10}}, 11},
    };
    for (const Case& c : cases) {
        engine::NavMeshPath path;
        path.corners = c.corners;
        EXPECT_FLOAT_EQ(Movement::Mover::GetPathLength(path), c.length) << c.corners.size() << " corners";
    }
}

// The animator gets the velocity as the character sees it, not as the world does. Half of the full
// speed 6 is 3, and moving towards +x while facing -x turns that into -3.
TEST(Mover, ItsForwardSpeedDrivesTheAnimatorInTheCharacterModel) {
    Strip s;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("forwardSpeed", engine::AnimatorControllerParameterType::Float);
    controller->AddState("Locomotion");
    controller->defaultState = "Locomotion";
    auto* model = s.w.Create("Model", s.soldier);
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    // Facing -x: walking towards +x is walking backwards.
    s.soldier->transform()->SetEulerAngles({0, -90, 0});
    // If the agent turned the soldier along its path, it would soon face +x and the expected value
    // would no longer be negative.
    s.agent->SetUpdateRotation(false);
    s.mover->StartMoveAction({20, 0, 0}, 0.5f);
    s.w.StepSeconds(2);
    EXPECT_GT(s.soldier->transform()->position().x, 2);
    EXPECT_NEAR(animator->GetFloat("forwardSpeed"), -3, 0.3f);
    s.mover->Cancel();
    EXPECT_TRUE(s.agent->isStopped());
    // The agent stops at once, but the animator's value is only checked after it has had time to
    // fall to 0.
    s.w.StepSeconds(2);
    EXPECT_NEAR(animator->GetFloat("forwardSpeed"), 0, 0.05f);
    EXPECT_NEAR(s.agent->destination().x, 20, 0.2f) << "cancelling keeps the destination";
}

// The animator is kept between frames; a skin put on replaces the model, and the speed must
// reach the new model's animator whichever way the old one left.
TEST(Mover, TheSpeedReachesTheModelThatReplacedTheLastOne) {
    enum class Leaves { Destroyed, SwitchedOff, MovedOut };
    for (Leaves how : {Leaves::Destroyed, Leaves::SwitchedOff, Leaves::MovedOut}) {
        Strip s;
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddParameter("forwardSpeed", engine::AnimatorControllerParameterType::Float);
        controller->AddState("Locomotion");
        controller->defaultState = "Locomotion";
        // Each model is a child of the soldier with its own animator, and both share one
        // controller, so the parameter exists on either.
        auto model = [&](const char* name) {
            auto* animator = s.w.Create(name, s.soldier)->AddComponent<engine::Animator>();
            animator->SetRuntimeAnimatorController(controller);
            return animator;
        };
        engine::Animator* old = model("Old");
        s.soldier->transform()->SetEulerAngles({0, 90, 0});  // facing +x, the way it walks
        s.agent->SetUpdateRotation(false);
        s.mover->StartMoveAction({20, 0, 0}, 0.5f);
        s.w.StepSeconds(1);
        EXPECT_NEAR(old->GetFloat("forwardSpeed"), 3, 0.3f);
        // Added before the old one leaves, so for a moment two animators sit below the soldier and
        // the mover still holds the old one.
        engine::Animator* fresh = model("New");
        switch (how) {
            case Leaves::Destroyed: s.w->Destroy(old->gameObject()); break;
            case Leaves::SwitchedOff: old->gameObject()->SetActive(false); break;
            case Leaves::MovedOut: old->transform()->SetParent(nullptr); break;
        }
        s.w.Step();  // one frame: the old model is still there while it is being destroyed
        EXPECT_NEAR(fresh->GetFloat("forwardSpeed"), 3, 0.3f) << "case " << int(how);
    }
}

// The 5 points of damage are enough to kill this soldier, and Heal with true brings it back to
// life. The agent follows on the next frame, hence a step after each change.
TEST(Mover, TheAgentRunsOnlyWhileTheCharacterLives) {
    Strip s(true);
    Attributes::Health* health = s.health;
    s.w.Step();
    EXPECT_TRUE(s.agent->enabled());
    health->TakeDamage(nullptr, 5);
    s.w.Step();
    EXPECT_FALSE(s.agent->enabled());
    health->Heal(3, true);
    s.w.Step();
    EXPECT_TRUE(s.agent->enabled());

    Strip noHealth;
    // Switched off by hand, because a mover that wrongly acted without a Health would show itself
    // by switching the agent back on.
    noHealth.agent->SetEnabled(false);
    noHealth.w.Step();
    EXPECT_FALSE(noHealth.agent->enabled()) << "without a Health the mover leaves the agent alone";
}

TEST(ActionScheduler, StartingOneActionCancelsTheOther) {
    Strip s;
    auto* attack = s.soldier->AddComponent<TestAttack>();
    s.mover->StartMoveAction({20, 0, 0}, 1);
    s.w.Step(5);
    EXPECT_EQ(s.scheduler->CurrentAction(), s.mover);
    // The scheduler cancels the running move before the attack takes over, and the mover's Cancel
    // is what stops the agent.
    s.scheduler->StartAction(attack);
    EXPECT_TRUE(s.agent->isStopped()) << "an attack stops the move";
    EXPECT_EQ(s.scheduler->CurrentAction(), attack);
    s.scheduler->StartAction(attack);
    EXPECT_EQ(attack->cancels, 0) << "the same action again is not cancelled";
    s.mover->StartMoveAction({20, 0, 0}, 1);
    EXPECT_EQ(attack->cancels, 1) << "a move cancels the attack";
    EXPECT_FALSE(s.agent->isStopped());
    s.scheduler->CancelCurrentAction();
    EXPECT_TRUE(s.agent->isStopped());
    EXPECT_EQ(s.scheduler->CurrentAction(), nullptr);
    // Nothing is current any more, so this call has nothing to cancel. The attack was replaced
    // earlier and its count stays at 1.
    s.scheduler->CancelCurrentAction();
    EXPECT_EQ(attack->cancels, 1);
}

TEST(ActionScheduler, AnActionThatWasDestroyedIsNotCancelled) {
    Strip s;
    auto* attack = s.soldier->AddComponent<TestAttack>();
    s.scheduler->StartAction(attack);
    s.w->Destroy(attack);
    // The step completes the destruction, after which the scheduler must report no current action
    // rather than a stale pointer.
    s.w.Step();
    EXPECT_EQ(s.scheduler->CurrentAction(), nullptr);
    s.mover->StartMoveAction({5, 0, 0}, 1);  // would touch the destroyed attack
    EXPECT_EQ(s.scheduler->CurrentAction(), s.mover);
}

}  // namespace
