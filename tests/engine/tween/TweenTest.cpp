/*
 * Steps small worlds by hand and checks what tweens write, which callbacks they fire and when they
 * end. One step is 0.02 s, so times turn into step counts: 0.2 s is ten steps. SetUp adds the
 * TweenSystem that the tweens run in, before a test makes any. A tween made through InFrame is
 * born inside a component's Update and shows its start value in that frame, while one made between
 * steps already advances in the next step. Some tests build a fresh world for each case, and the
 * tweens made after that run in the new world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "World.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Runs a function from inside a frame's Update, where game code makes its tweens.
class Runner : public Component {
public:
    std::function<void()> once;
    void Update() override {
        if (once) {
            // The function is moved out and the member cleared before the call, so it runs a
            // single time and may itself set another one for a later frame. A moved-from
            // std::function has an unspecified value, hence the explicit null.
            auto f = std::move(once);
            once = nullptr;
            f();
        }
    }
};

class TweenTest : public ::testing::Test {
protected:
    testing::World world{0.02f};
    Runner* runner = nullptr;
    void SetUp() override {
        world->AddSubsystem<TweenSystem>();
        runner = world.Create("Runner")->AddComponent<Runner>();
        world.Step();
    }
    // Runs f during the next step and returns after that frame, so locals that f captures by
    // reference are still alive when it runs. There is one slot: setting once again before the
    // step would replace f.
    void InFrame(std::function<void()> f) {
        runner->once = std::move(f);
        world.Step();
    }
};

TEST_F(TweenTest, FlashTweenStartsAtFromEndsExactlyAtToAndCompletesOnce) {
    std::vector<float> values;
    int completes = 0;
    std::shared_ptr<FloatTween> tw;
    InFrame([&] {
        tw = Tweens::Float(0.01f, 1.0f, 0.2f, [&](float v) { values.push_back(v); })
                 ->SetEase(Ease::Flash)
                 ->OnComplete([&] { ++completes; });
    });
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values.front(), 0.01f) << "the frame it is made in shows the start";
    // Nine steps make 0.18 s of the 0.2 s, so the tween is still playing; the tenth step completes
    // it.
    world.Step(9);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(tw->IsPlaying());
    world.Step();
    // Flash is on its way down towards the end, so an exact 1.0 shows that the last write is the
    // end value and not a point on the falling curve.
    EXPECT_EQ(values.back(), 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw->IsActive()) << "auto-killed";
    size_t n = values.size();
    world.Step(10);
    EXPECT_EQ(values.size(), n);
    EXPECT_EQ(completes, 1);
    // The curve peaks half way and falls again, so the range is checked over the whole run and not
    // just at the ends.
    for (float v : values) {
        EXPECT_GE(v, 0.01f);
        EXPECT_LE(v, 1.0f);
    }
    tw->Restart();  // a killed tween ignores control calls
    world.Step();
    EXPECT_EQ(values.size(), n);
}

// The index into names doubles as the enum value. The size check guards this: it holds while the
// values run from 0 without gaps and InOutFlash is the last one, so a new ease added after it
// needs a change here.
TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    const auto& names = EnumNames<Ease>::Get().names;
    ASSERT_EQ(names.size(), size_t(Ease::InOutFlash) + 1);
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        Ease e = Ease(i);
        EXPECT_EQ(EaseValue(e, 0), 0.0f);
        EXPECT_EQ(EaseValue(e, 1), 1.0f);
        // Times outside 0 to 1 give the end values; the curve is not continued past its ends.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
        for (float t = 0.05f; t < 1; t += 0.05f) {
            float v = EaseValue(e, t);
            EXPECT_TRUE(std::isfinite(v));
            // Back and elastic curves leave the range 0 to 1 on purpose, so the limits between the
            // ends are wide.
            EXPECT_GT(v, -1.0f);
            EXPECT_LT(v, 2.0f);
        }
    }
}

// The expected numbers come from the formulas: InQuad at 0.5 is 0.5 squared, 0.25, and OutQuad
// mirrors it to 0.75. OutSine at a third is the sine of 30 degrees, 0.5. OutBounce first touches 1
// at 1/2.75. Flash rises and falls once with its default of two flashes, so 0.25 and 0.75 both
// give 0.5.
TEST(EaseTest, ShapesOfTheCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    for (const Case& c : {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                          Case{Ease::InOutQuad, 0.25f, 0.125f}, Case{Ease::InCubic, 0.5f, 0.125f},
                          Case{Ease::OutCubic, 0.5f, 0.875f}, Case{Ease::InOutCubic, 0.5f, 0.5f},
                          Case{Ease::InOutSine, 0.5f, 0.5f}, Case{Ease::OutSine, 1.0f / 3, 0.5f},
                          Case{Ease::OutBounce, 1 / 2.75f, 1.0f}, Case{Ease::Flash, 0.25f, 0.5f},
                          Case{Ease::Flash, 0.75f, 0.5f}, Case{Ease::InFlash, 0.25f, 0.25f}}) {
        SCOPED_TRACE(EnumNames<Ease>::Get().names[size_t(c.ease)] + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0) << "pulls back first";
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1) << "overshoots";
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.5f - 1e-4f), 1, 1e-3f) << "the first of two flashes peaks half way";
    // The third argument is the number of flashes: with one, 0.25 stays 0.25, where the default
    // two gave 0.5.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.25f, 1), 0.25f, 1e-6f) << "one flash is a plain ramp";
    // With 1 as the fourth argument the value just past the middle is about 0.5, while the plain
    // curve is near 1 just before it.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.5f + 1e-4f, 2, 1), 0.5f, 1e-3f) << "a weakened second flash starts higher";
}

TEST_F(TweenTest, EndlessSequenceLoops) {
    // The branch hand: wait 1 s, move to B in 1 s, wait 1 s, move back to A in 1 s, forever.
    Transform* hand = world.Create("Hand")->transform();
    Vector3 a(0, 0, 0), b(10, 0, 0);
    int loops = 0;
    std::shared_ptr<Sequence> seq;
    InFrame([&] {
        seq = Tweens::Sequence();
        seq->AppendInterval(1)
            ->Append(Tweens::DOMove(hand, b, 1)->SetEase(Ease::Linear))
            ->AppendInterval(1)
            ->Append(Tweens::DOMove(hand, a, 1)->SetEase(Ease::Linear))
            ->SetLoops(-1)
            ->OnStepComplete([&] { ++loops; });
    });
    EXPECT_EQ(Tweens::System()->ActiveCount(), 1u) << "the moves belong to the sequence";
    // False leaves the loops out, so this is one pass: 1 + 1 + 1 + 1 s.
    EXPECT_FLOAT_EQ(seq->Duration(false), 4);
    struct Probe {
        float at;
        float x;
        int loops;
    };
    float now = 0;
    // The way back must start where the first move ended. Both moves are made while the hand is at
    // A, so a start read at that time would give 0 at 3.5 s instead of 5. The last probe, 41.5 s,
    // is ten loops of 4 s and 1.5 s more, half way to B.
    for (const Probe& p : {Probe{0.5f, 0, 0}, Probe{1.5f, 5, 0}, Probe{2.5f, 10, 0}, Probe{3.5f, 5, 0},
                           Probe{4.5f, 0, 1}, Probe{5.5f, 5, 1}, Probe{6.5f, 10, 1}, Probe{41.5f, 5, 10}}) {
        world.StepSeconds(p.at - now);
        now = p.at;
        SCOPED_TRACE(p.at);
        EXPECT_NEAR(hand->position().x, p.x, 1e-3f);
        EXPECT_EQ(loops, p.loops);
    }
    EXPECT_TRUE(seq->IsActive());
    EXPECT_TRUE(seq->IsPlaying());
}

// Timeline: "start" at 0, x from 0 to 0.2 s, y joined to it from 0 to 0.1 s, "at 0.1", then "after
// x" at 0.2 s and an empty 0.1 s, which puts "done" at 0.3 s. The inserted callback is added late
// but fires by its time.
TEST_F(TweenTest, SequenceOrdersInsertsJoinsAndCallbacks) {
    std::vector<std::string> log;
    float x = 0, y = 0;
    std::shared_ptr<Sequence> seq;
    InFrame([&] {
        auto tx = Tweens::Float(0, 1, 0.2f, [&](float v) { x = v; })->SetEase(Ease::Linear);
        auto ty = Tweens::Float(0, 2, 0.1f, [&](float v) { y = v; })->SetEase(Ease::Linear);
        tx->OnComplete([&] { log.push_back("x done"); });
        ty->OnComplete([&] { log.push_back("y done"); });
        seq = Tweens::Sequence();
        seq->AppendCallback([&] { log.push_back("start"); })
            ->Append(tx)
            ->Join(ty)
            ->AppendCallback([&] { log.push_back("after x"); })
            ->InsertCallback(0.1f, [&] { log.push_back("at 0.1"); })
            ->AppendInterval(0.1f)
            ->OnComplete([&] { log.push_back("done"); });
    });
    // The callback at time 0 fires in the very frame the sequence is made in.
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    world.Step(5);  // 0.1 s
    // Five steps are half of x's 0.2 s and the whole of y's 0.1 s.
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    world.Step(10);
    // At equal times items go in the order of their start: the join (at 0) before the callback at 0.1.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "y done", "at 0.1", "x done", "after x", "done"}));
    EXPECT_FLOAT_EQ(x, 1);
    EXPECT_FALSE(seq->IsActive());
}

// Played backwards, a sequence fires its callbacks in reverse. B sits on the turning point and
// fires once there, not once for each direction, so yoyo logs A, B, A and ends back at 0.
TEST_F(TweenTest, SequenceLoopsRestartOrYoyoWithTheirCallbacks) {
    struct Case {
        LoopType type;
        std::vector<std::string> log;
        float endX;
    };
    // Callback A at 0, a 1 s move to x = 10, callback B at 1 s; two loops.
    for (const Case& c : {Case{LoopType::Restart, {"A", "B", "A", "B"}, 10}, Case{LoopType::Yoyo, {"A", "B", "A"}, 0}}) {
        SCOPED_TRACE(c.type == LoopType::Restart ? "restart" : "yoyo");
        // The tweens made below must land in this world, as w is the only one stepped.
        testing::World w{0.02f};
        w->AddSubsystem<TweenSystem>();
        Transform* t = w.Create("T")->transform();
        std::vector<std::string> log;
        auto seq = Tweens::Sequence();
        seq->AppendCallback([&] { log.push_back("A"); })
            ->Append(Tweens::DOMoveX(t, 10, 1)->SetEase(Ease::Linear))
            ->AppendCallback([&] { log.push_back("B"); })
            ->SetLoops(2, c.type);
        // 75 steps are 1.5 s. Restart is then half way from 0 to 10 and yoyo half way from 10 to
        // 0, so both read 5. The next 50 steps reach 2.5 s, past the end at 2 s.
        w.Step(75);  // half way through the second loop, either way round
        EXPECT_NEAR(t->position().x, 5, 1e-3f);
        w.Step(50);
        EXPECT_EQ(log, c.log);
        EXPECT_FLOAT_EQ(t->position().x, c.endX);
        EXPECT_FALSE(seq->IsActive());
    }
}

TEST_F(TweenTest, PausedTweenHoldsItsValueAndPlayResumes) {
    float v = 0;
    auto tw = Tweens::Float(0, 1, 1, [&](float x) { v = x; })->SetEase(Ease::Linear);
    // Made between steps, so the first step already counts and 0.5 s gives 0.5.
    world.StepSeconds(0.5f);
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    tw->Pause();
    EXPECT_FALSE(tw->IsPlaying());
    EXPECT_TRUE(tw->IsActive());
    world.StepSeconds(2);
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    tw->Play();
    // Twelve steps add 0.24 to the held 0.5; the two seconds spent paused do not count.
    world.Step(12);
    EXPECT_NEAR(v, 0.74f, 1e-5f);
    // Goto and Restart write their value at once, without waiting for a step. Restart also sets
    // the tween playing again after the pause that Goto left.
    tw->Goto(0.1f);
    EXPECT_NEAR(v, 0.1f, 1e-5f);
    EXPECT_FALSE(tw->IsPlaying()) << "Goto without play pauses";
    tw->Restart();
    EXPECT_EQ(v, 0.0f);
    world.StepSeconds(1);
    EXPECT_EQ(v, 1.0f);
}

// SetUpdate(true) takes a tween off the scaled clock. After 0.5 s at scale 0.2 the scaled one has
// seen 0.1 s and the other the full 0.5 s.
TEST_F(TweenTest, TimeScaleSlowsScaledTweensOnly) {
    float scaled = 0, unscaled = 0;
    Tweens::Float(0, 1, 1, [&](float x) { scaled = x; })->SetEase(Ease::Linear);
    Tweens::Float(0, 1, 1, [&](float x) { unscaled = x; })->SetEase(Ease::Linear)->SetUpdate(true);
    Time::SetTimeScale(0.2f);
    world.StepSeconds(0.5f);
    EXPECT_NEAR(scaled, 0.1f, 1e-4f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
    world.StepSeconds(0.5f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_NEAR(scaled, 0.2f, 1e-4f);
}

// For a 1 s tween, 1.3 s is 0.3 into the second loop: restart gives 0.3, and yoyo, on its way
// back, 0.7. Incremental starts each loop where the last one ended, so at 2.5 s it is half way
// from 2 to 3. The delay comes on top: at 1.0 s with 0.5 s of delay, 0.5 s has been played.
TEST_F(TweenTest, LoopsDelayAndYoyo) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float delay;
        float at;
        float expected;
        bool active;
    };
    // A 1 s linear tween from 0 to 1.
    for (const Case& c : {Case{"restart mid second loop", 3, LoopType::Restart, 0, 1.3f, 0.3f, true},
                          Case{"yoyo on the way back", 2, LoopType::Yoyo, 0, 1.3f, 0.7f, true},
                          Case{"yoyo twice ends at the start", 2, LoopType::Yoyo, 0, 3, 0, false},
                          Case{"incremental adds the change", 3, LoopType::Incremental, 0, 2.5f, 2.5f, true},
                          Case{"delay holds the start", 1, LoopType::Restart, 0.5f, 0.4f, 0, true},
                          Case{"delay then runs", 1, LoopType::Restart, 0.5f, 1.0f, 0.5f, true},
                          Case{"three loops end at to", 3, LoopType::Restart, 0, 5, 1, false}}) {
        SCOPED_TRACE(c.name);
        testing::World w{0.02f};
        w->AddSubsystem<TweenSystem>();
        // Outside the values these tweens write, so an untouched v can be told from a written 0.
        float v = -1;
        auto tw = Tweens::Float(0, 1, 1, [&](float x) { v = x; })
                      ->SetEase(Ease::Linear)
                      ->SetLoops(c.loops, c.type)
                      ->SetDelay(c.delay);
        w.StepSeconds(c.at);
        // Selects the one case still inside its delay; there v keeps its -1.
        if (c.expected == 0 && c.delay > 0) EXPECT_EQ(v, -1.0f) << "nothing written during the delay";
        else EXPECT_NEAR(v, c.expected, 1e-4f);
        EXPECT_EQ(tw->IsActive(), c.active);
    }
}

TEST_F(TweenTest, KillByTargetAndKillWithComplete) {
    Transform* a = world.Create("A")->transform();
    Transform* b = world.Create("B")->transform();
    int completes = 0, kills = 0;
    auto ta = Tweens::DOMove(a, {10, 0, 0}, 1)->OnComplete([&] { ++completes; })->OnKill([&] { ++kills; });
    auto ta2 = Tweens::DOScale(a, 2, 1);
    auto tb = Tweens::DOLocalMove(b, {0, 5, 0}, 1)->OnComplete([&] { ++completes; });
    world.StepSeconds(0.5f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // Returns how many tweens were killed. The move and the scale both target a's transform; b's
    // tween is left running. A plain kill fires OnKill but not OnComplete.
    EXPECT_EQ(Tweens::Kill(a->gameObject()), 2) << "an object matches its transform's tweens";
    EXPECT_FALSE(ta->IsActive());
    EXPECT_FALSE(ta2->IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    Vector3 held = a->position();
    world.StepSeconds(1);
    EXPECT_EQ(a->position(), held);
    // b's move took 1 s of the 1.5 s stepped so far, so it has completed and been removed, and
    // there is nothing left to kill.
    EXPECT_EQ(Tweens::Kill(b, true), 0) << "already finished";
    EXPECT_EQ(b->localPosition(), Vector3(0, 5, 0));

    auto tc = Tweens::DOMoveY(b, 20, 1);
    world.Step();
    tc->Kill(true);
    EXPECT_EQ(b->position().y, 20.0f) << "kill with complete jumps to the end";
}

// A tween that targets the dead object goes with it, while a sequence that merely contains such a
// tween plays on.
TEST_F(TweenTest, DestroyedTargetKillsItsTweensSafely) {
    GameObject* cage = world.Create("Cage");
    Transform* t = cage->transform();
    int calls = 0;
    auto up = Tweens::DOMoveY(t, 20, 1)->OnComplete([&] { ++calls; })->OnUpdate([&] { ++calls; });
    auto seq = Tweens::Sequence();
    seq->Append(Tweens::DOScale(t, 3, 0.5f))->AppendCallback([&] { ++calls; })->AppendInterval(1);
    world.StepSeconds(0.2f);
    world->Destroy(cage);
    world.Step();  // the object lives until the end of this frame
    // Counted after the frame of the destruction, since OnUpdate may still add to calls during
    // that frame.
    int before = calls;
    world.StepSeconds(2);  // no write may reach the freed transform
    EXPECT_FALSE(up->IsActive());
    // The sequence's callback is due at 0.5 s, after the object is gone. The interval then ends
    // the sequence at 1.5 s, within the 2.22 s stepped in all.
    EXPECT_EQ(calls, before + 1) << "only the sequence's own callback still runs";
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, VectorColorAndRotationTweensEndExactly) {
    Transform* t = world.Create("T")->transform();
    Color c = Color::White();
    Vector3 v(0);
    Tweens::Colour(Color::White(), Color::Clear(), 0.3f, [&](Color x) { c = x; })->SetEase(Ease::InOutSine);
    // The getter supplies the start value, so just the target is given here.
    Tweens::To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3(1, 2, 3), 0.3f)->SetEase(Ease::OutBack);
    Tweens::DORotate(t, {0, 90, 0}, 0.3f)->SetEase(Ease::OutElastic);
    auto rel = Tweens::DOLocalMoveX(t, 2, 0.3f)->SetRelative();
    world.StepSeconds(0.15f);
    EXPECT_GT(c.a, 0);
    EXPECT_LT(c.a, 1);
    world.StepSeconds(0.2f);
    // At 0.35 s the 0.3 s tweens are over. OutBack passes its target on the way, so the exact
    // comparison shows that the last write is the target itself.
    EXPECT_EQ(c, Color::Clear());
    EXPECT_EQ(v, Vector3(1, 2, 3));
    // Compared by the angle between the rotations, with a small tolerance, rather than component
    // by component.
    EXPECT_NEAR(math::Angle(t->rotation(), math::Euler(0, 90, 0)), 0, 1e-3f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 2);
}

// The fixture's world has a TweenSystem, but the bare world made here is the one asked. The call
// must still return without a crash, write nothing and log the reason.
TEST_F(TweenTest, TweensNeedATweenSystem) {
    testing::World bare;
    float v = 0;
    auto tw = Tweens::Float(0, 1, 0.1f, [&](float x) { v = x; });
    bare.Step(10);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(bare.log().Contains("the engine has no TweenSystem"));
}

}  // namespace
}  // namespace engine
