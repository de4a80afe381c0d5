/*
 * Steps a small world in frames of 1/16 s and checks what animators do in it: state changes,
 * events, poses and clip swaps. Controllers and clips are built in code, mostly by two shared
 * helpers. A typical test gives an animator a controller, sets parameters, steps the world and
 * then reads the state name, the normalized time, a pose value or the log of received events.
 * Parameters act on the state at the next step, so a check on a transition needs a step before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "World.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using P = AnimatorControllerParameterType;
using M = AnimatorConditionMode;

// Records the animation events it receives, with the frame they arrive in.
class ShotReceiver : public Component {
public:
    // Not owned, and used without a null check, so it must be set before the first step that can
    // fire an event. Receivers that share one log also show the order among themselves.
    std::vector<std::string>* log = nullptr;
    std::string tag = "a";
    void OnStartShoot() { log->push_back(tag + ":start@" + std::to_string(Time::frameCount())); }
    void OnShoot(const std::string& what) { log->push_back(tag + ":shoot " + what + "@" + std::to_string(Time::frameCount())); }
    // Clip events find their method by the strings registered here, which start in lower case
    // unlike the C++ names. A renamed string must be changed in the clips too.
    void Reflect(Reflector& r) override {
        r.Method("onStartShoot", &ShotReceiver::OnStartShoot);
        r.Method("onShoot", &ShotReceiver::OnShoot);
    }
};

// One second long with events at 0.25 s and twice at 0.5 s, so a full pass gives three calls per
// receiver.
std::shared_ptr<AnimationClip> AttackClip(bool loop) {
    auto clip = std::make_shared<AnimationClip>("Attack", 1.0f, loop);
    clip->AddEvent(0.25f, "onStartShoot");
    // The long form is used because this event carries a string, which arrives as the argument of
    // onShoot.
    AnimationEvent shot;
    shot.time = 0.5f;
    shot.functionName = "onShoot";
    shot.stringParameter = "bang";
    clip->AddEvent(shot);
    // Same time as the shot but authored after it: must come second.
    clip->AddEvent(0.5f, "onStartShoot");
    return clip;
}

class AnimatorTest : public ::testing::Test {
protected:
    // 1/16 s frames keep clip times exact.
    testing::World world{0.0625f};
    // The system is there before any animator is created. The opposite order has a test of its
    // own, which therefore does without this fixture.
    void SetUp() override { world->AddSubsystem<AnimationSystem>(); }

    // The new object is handed out through `out` when a test wants to add a receiver. Adding it
    // after the controller is fine, since events are delivered while the world steps.
    Animator* MakeAnimator(std::shared_ptr<RuntimeAnimatorController> c, GameObject** out = nullptr) {
        GameObject* go = world.Create("Skin");
        auto* a = go->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(std::move(c));
        if (out) *out = go;
        return a;
    }
};

// Builds its own world, so each call starts again from frame 0 and two runs can be compared entry
// by entry.
std::vector<std::string> RunLoopingEvents() {
    testing::World w{0.0625f};
    w->AddSubsystem<AnimationSystem>();
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Attack", AttackClip(true));
    std::vector<std::string> log;
    GameObject* go = w.Create("Skin");
    auto* first = go->AddComponent<ShotReceiver>();
    first->log = &log;
    auto* second = go->AddComponent<ShotReceiver>();
    second->log = &log;
    second->tag = "b";
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(c);
    // 40 frames: two whole passes of the clip and half of a third, which ends exactly on the
    // events at 0.5 s.
    w.StepSeconds(2.5f);
    return log;
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAtTheirTimeInAFixedOrder) {
    std::vector<std::string> log = RunLoopingEvents();
    // Frame n ends at n/16 s: 0.25 s is frame 4, 0.5 s frame 8, the next loop 16 frames on.
    std::vector<std::string> expected;
    for (int loop = 0; loop < 3; ++loop) {
        std::string f4 = std::to_string(4 + 16 * loop), f8 = std::to_string(8 + 16 * loop);
        if (8 + 16 * loop > 40) {
            expected.insert(expected.end(), {"a:start@" + f4, "b:start@" + f4});
            break;
        }
        // An event goes to both receivers, in the order they were added, before the next event of
        // the same time is delivered. The three passes give frames 4 and 8, 20 and 24, 36 and 40.
        expected.insert(expected.end(), {"a:start@" + f4, "b:start@" + f4, "a:shoot bang@" + f8, "b:shoot bang@" + f8,
                                          "a:start@" + f8, "b:start@" + f8});
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(RunLoopingEvents(), log) << "a second run gives the same calls in the same frames";
}

TEST_F(AnimatorTest, NonLoopingClipFiresOnceAndAnEventWithoutReceiverIsAnError) {
    auto c = std::make_shared<AnimatorController>();
    auto clip = AttackClip(false);
    clip->AddEvent(0.75f, "nobodyListens");
    c->AddState("Attack", clip);
    std::vector<std::string> log;
    GameObject* go = nullptr;
    MakeAnimator(c, &go);
    go->AddComponent<ShotReceiver>()->log = &log;
    // Three times the clip's length, so a clip that wrongly wrapped would log more than three
    // calls and report the missing receiver again.
    world.StepSeconds(3);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_TRUE(world.log().Contains("'nobodyListens' of clip 'Attack' has no receiver"));
    EXPECT_EQ(world.log().Errors().size(), 1u);
}

TEST_F(AnimatorTest, EventAtTimeZeroFiresWhenTheStateIsEnteredAndEachLoop) {
    auto c = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>("Step", 0.5f, true);
    clip->AddEvent(0, "onStartShoot");
    c->AddState("Walk", clip);
    std::vector<std::string> log;
    GameObject* go = world.Create("Skin");
    go->AddComponent<ShotReceiver>()->log = &log;
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(c);
    world.Step(16);  // 1 s: entry, then 0.5 s and 1.0 s
    // The event at time zero is delivered in the first step, not when the controller is set, hence
    // frame 1. The later ones fall on the wraps: 8 frames of 1/16 s make 0.5 s.
    EXPECT_EQ(log, (std::vector<std::string>{"a:start@1", "a:start@8", "a:start@16"}));
}

// Each call builds a new graph, so a test may alter its copy. Idle is the hub: Walk, Cover and
// Rifle are entered from it and left to it by opposite conditions, while Attack can be entered
// from any state.
std::shared_ptr<AnimatorController> FighterController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("attack", P::Trigger).AddParameter("stopAttack", P::Trigger);
    c->AddParameter("forwardSpeed", P::Float).AddParameter("Cover", P::Bool).AddParameter("H", P::Float, 0.5f);
    c->AddParameter("weapon", P::Int);
    c->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.0f, true));
    c->AddState("Walk", std::make_shared<AnimationClip>("Walk", 1.0f, true));
    c->AddState("Cover", std::make_shared<AnimationClip>("Cover", 1.0f, true));
    c->AddState("Attack", std::make_shared<AnimationClip>("Attack", 0.5f, false));
    // A state may have no clip. Validate accepts this, as the test on unknown names expects no
    // complaint about an unaltered graph.
    c->AddState("Rifle", nullptr);
    c->defaultState = "Idle";
    c->AddAnyStateTransition("Attack").When(M::If, "attack");
    c->AddTransition("Attack", "Idle").When(M::If, "stopAttack");
    // A second way out of Attack, beside the stopAttack trigger: with no condition, it is taken
    // once the clip has played through. Exit time counts in clip lengths, so 1 means 0.5 s here.
    auto& back = c->AddTransition("Attack", "Idle");
    back.hasExitTime = true;
    back.exitTime = 1;
    c->AddTransition("Idle", "Walk").When(M::Greater, "forwardSpeed", 0.5f);
    c->AddTransition("Walk", "Idle").When(M::Less, "forwardSpeed", 0.5f);
    c->AddTransition("Idle", "Cover").When(M::If, "Cover");
    c->AddTransition("Cover", "Idle").When(M::IfNot, "Cover");
    c->AddTransition("Idle", "Rifle").When(M::Equals, "weapon", 2);
    c->AddTransition("Rifle", "Idle").When(M::NotEqual, "weapon", 2);
    return c;
}

TEST_F(AnimatorTest, TriggerMovesTheStateOnceAndIsConsumed) {
    Animator* a = MakeAnimator(FighterController());
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetTrigger("attack");
    // A trigger can be read like a bool: true from the moment it is set until a transition uses
    // it.
    EXPECT_TRUE(a->GetBool("attack"));
    world.Step();
    EXPECT_EQ(a->CurrentStateName(), "Attack");
    EXPECT_FALSE(a->GetBool("attack")) << "taking the transition consumes the trigger";
    world.Step();
    EXPECT_EQ(a->CurrentStateName(), "Attack") << "no second entry from the same trigger";
    // The step that entered Attack left it at time zero, so only the second one counts: 0.0625 s
    // of a 0.5 s clip is 0.125.
    EXPECT_NEAR(a->normalizedTime(), 0.125f, 1e-6f);
    world.StepSeconds(0.5f);
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "left by exit time";
    world.StepSeconds(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");

    a->SetTrigger("attack");
    a->ResetTrigger("attack");
    world.Step();
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "a reset trigger does nothing";
}

TEST_F(AnimatorTest, ConditionsOnFloatBoolAndIntParameters) {
    struct Case {
        const char* name;
        std::function<void(Animator*)> set;
        const char* state;
        std::function<void(Animator*)> unset;
    };
    // The values lie clear of the limits: forwardSpeed goes to 1 and 0 around 0.5, and weapon to 2
    // and 1, where only 2 selects Rifle.
    std::vector<Case> cases = {
        {"float greater / less", [](Animator* a) { a->SetFloat("forwardSpeed", 1); }, "Walk",
         [](Animator* a) { a->SetFloat("forwardSpeed", 0); }},
        {"bool true / false", [](Animator* a) { a->SetBool("Cover", true); }, "Cover",
         [](Animator* a) { a->SetBool("Cover", false); }},
        {"int equals / not equal", [](Animator* a) { a->SetInteger("weapon", 2); }, "Rifle",
         [](Animator* a) { a->SetInteger("weapon", 1); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Animators of earlier cases stay in the world and are stepped too, but each has its own
        // controller and parameters, so they do not disturb this one.
        Animator* a = MakeAnimator(FighterController());
        world.Step();
        EXPECT_EQ(a->CurrentStateName(), "Idle");
        c.set(a);
        world.Step();
        EXPECT_EQ(a->CurrentStateName(), c.state);
        world.Step(3);
        EXPECT_EQ(a->CurrentStateName(), c.state) << "stays while the condition holds";
        c.unset(a);
        world.Step();
        EXPECT_EQ(a->CurrentStateName(), "Idle");
    }
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultStateAndDefaults) {
    Animator* a = MakeAnimator(FighterController());
    a->SetFloat("H", -1);
    a->SetBool("Cover", true);
    world.Step(5);
    EXPECT_EQ(a->CurrentStateName(), "Cover");
    a->Rebind();
    // Rebind works at once, with no step between it and these checks.
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(a->normalizedTime(), 0);
    EXPECT_FALSE(a->GetBool("Cover"));
    EXPECT_FLOAT_EQ(a->GetFloat("H"), 0.5f);
    // This step shows that the parameter was really reset: with Cover still true, the animator
    // would go straight back to the Cover state.
    world.Step();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreReported) {
    Animator* a = MakeAnimator(FighterController());
    a->SetFloat("nope", 1);
    // Set a second time to show that the warning is not repeated for the same name.
    a->SetFloat("nope", 2);
    a->SetTrigger("forwardSpeed");
    a->Play("Missing");
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    auto texts = world.log().Texts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("'nope' does not exist") != std::string::npos; }),
              1) << "warned once per name";
    EXPECT_TRUE(world.log().Contains("SetTrigger on float parameter 'forwardSpeed'"));
    EXPECT_TRUE(world.log().Contains("no state 'Missing'"));

    auto broken = FighterController();
    broken->AddTransition("Idle", "Nowhere").When(M::If, "ghost");
    broken->states[0].clip = "NoSuchClip";
    // One problem for each altered name: the target state Nowhere, the parameter ghost and the
    // clip NoSuchClip.
    EXPECT_EQ(broken->Validate().size(), 3u);
    EXPECT_TRUE(FighterController()->Validate().empty());
}

TEST_F(AnimatorTest, OverrideControllerSwapsAClipAndTheBaseRestoresIt) {
    auto base = std::make_shared<AnimatorController>();
    base->AddState("Attack", AttackClip(true));
    auto rifle = std::make_shared<AnimationClip>("RifleAttack", 2.0f, true);
    rifle->AddEvent(1.0f, "onStartShoot");
    auto over = std::make_shared<AnimatorOverrideController>(base);
    over->SetOverride("Attack", rifle);
    EXPECT_EQ(over->BaseController(), base);

    std::vector<std::string> log;
    GameObject* go = nullptr;
    Animator* a = MakeAnimator(over, &go);
    go->AddComponent<ShotReceiver>()->log = &log;
    ASSERT_NE(a->CurrentClip(), nullptr);
    EXPECT_EQ(a->CurrentClip()->name, "RifleAttack");
    EXPECT_EQ(a->CurrentStateName(), "Attack") << "the graph is the base's";
    // 16 frames reach the rifle clip's event at 1.0 s. The base clip would have logged at frames 4
    // and 8, so a single entry proves that its events are replaced along with it.
    world.Step(16);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start@16"}));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().length, 2.0f);

    // Going back to the base, as a weapon without an animation set does.
    auto asOverride = std::dynamic_pointer_cast<AnimatorOverrideController>(a->runtimeAnimatorController());
    ASSERT_TRUE(asOverride);
    // Setting a controller starts the state from the beginning. The base clip's event at 0.25 s
    // therefore comes 4 frames later, at frame 20, as the frame count itself runs on.
    a->SetRuntimeAnimatorController(asOverride->BaseController());
    EXPECT_EQ(a->CurrentClip()->name, "Attack");
    log.clear();
    world.Step(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start@20"}));

    over->SetOverride("Attack", nullptr);
    a->SetRuntimeAnimatorController(over);
    EXPECT_EQ(a->CurrentClip()->name, "Attack") << "removing the override shows the base clip";
}

TEST_F(AnimatorTest, PoseSamplesChannelsAndBlendsDuringATransition) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Cover", P::Bool);
    auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, true);
    walk->AddCurve("walkPhase", {{0, 0}, {1, 1}});
    auto crouch = std::make_shared<AnimationClip>("Crouch", 1.0f, true);
    // Constant at 1, so during the fade the value read from this channel is the blend weight
    // itself.
    crouch->AddCurve("crouch", {{0, 1}, {1, 1}});
    c->AddState("Walk", walk);
    c->AddState("Crouch", crouch);
    c->AddTransition("Walk", "Crouch", 0.5f).When(M::If, "Cover");
    Animator* a = MakeAnimator(c);
    world.Step(4);
    EXPECT_FLOAT_EQ(a->GetPoseValue("walkPhase"), 0.25f);
    // 16 frames in all put the clip at 1.0 s, which wraps to 0, so the first key is read and not
    // the last one.
    world.Step(12);
    EXPECT_FLOAT_EQ(a->GetPoseValue("walkPhase"), 0.0f) << "a looping clip wraps its keys";
    a->SetBool("Cover", true);
    world.Step();  // the transition starts
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->GetNextAnimatorStateInfo().name, "Crouch");
    world.Step(4);  // half way through the 0.5 s fade
    EXPECT_FLOAT_EQ(a->GetPoseValue("crouch"), 0.5f);
    // Walk keeps playing while it fades out: 5 frames since the wrap put it at 0.3125. The fade is
    // 4 of its 8 frames along, so half of that remains, and Crouch adds nothing as it has no such
    // channel.
    EXPECT_FLOAT_EQ(a->GetPoseValue("walkPhase"), 0.5f * 0.3125f);
    world.Step(4);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->CurrentStateName(), "Crouch");
    EXPECT_FLOAT_EQ(a->GetPoseValue("crouch"), 1.0f);
    EXPECT_FLOAT_EQ(a->GetPoseValue("walkPhase"), 0.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndUnscaledModeIgnoresTimeScale) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Walk", std::make_shared<AnimationClip>("Walk", 1.0f, true));
    Animator* scaled = MakeAnimator(c);
    Animator* unscaled = MakeAnimator(c);
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::SetTimeScale(0.5f);
    world.Step(8);
    // 8 frames are 0.5 s of real time. At time scale 0.5 the first animator sees only 0.25 s,
    // while the unscaled one sees all of it.
    EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(unscaled->normalizedTime(), 0.5f);
    scaled->SetEnabled(false);
    world.Step(8);
    EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.25f);
    scaled->SetEnabled(true);
    scaled->speed = 2;
    // Speed 2 cancels the time scale of 0.5, so these 8 frames add 0.5 to the 0.25 it held while
    // disabled.
    world.Step(8);
    EXPECT_FLOAT_EQ(scaled->normalizedTime(), 0.75f);
}

TEST(AnimationSystemTest, ComponentsEnabledBeforeTheSystemJoinIt) {
    testing::World w{0.0625f};
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Walk", std::make_shared<AnimationClip>("Walk", 1.0f, true));
    auto* a = w.Create("Early")->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(c);
    w.Step(4);
    EXPECT_EQ(a->normalizedTime(), 0) << "no system, no animation";
    auto* system = w->AddSubsystem<AnimationSystem>();
    w.Step(4);
    // Counted from the moment the system was added: the 4 frames before that are not made up for,
    // or this would be 0.5.
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
    EXPECT_EQ(system->animators.Size(), 1u);
    a->gameObject()->SetActive(false);
    // Deactivating the object takes its animator off the system's list at once, without a step.
    EXPECT_EQ(system->animators.Size(), 0u);
    a->gameObject()->SetActive(true);
    w.Step(4);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f) << "an inactive object's animator holds its place";
}

TEST_F(AnimatorTest, EventReceiverMayDestroyTheObject) {
    auto c = std::make_shared<AnimatorController>();
    auto clip = std::make_shared<AnimationClip>("Die", 1.0f, true);
    // Two events at the same time, so the second is still due when the first has destroyed the
    // object. It must be dropped without an error about a missing receiver.
    clip->AddEvent(0.5f, "Vanish").AddEvent(0.5f, "Vanish");
    c->AddState("Die", clip);
    struct Vanisher : Component {
        int calls = 0;
        void Vanish() {
            ++calls;
            // Destroying has to be the handler's last act, since this component goes away with its
            // object.
            gameObject()->GetEngine()->DestroyImmediate(gameObject());
        }
        void Reflect(Reflector& r) override { r.Method("Vanish", &Vanisher::Vanish); }
    };
    GameObject* go = world.Create("Body");
    go->AddComponent<Vanisher>();
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(c);
    // The events are due in frame 8, and the two frames after it show that the system goes on
    // without the destroyed animator.
    world.Step(10);
    EXPECT_EQ(world->Find("Body"), nullptr);
    EXPECT_TRUE(world.log().Errors().empty());
}

}  // namespace
}  // namespace engine
