// Cost of the animation and tween steps per frame, next to baselines measured in the
// same run: an engine tick with nothing to animate, and the bare arithmetic of the
// same number of eased values.
#include <benchmark/benchmark.h>

#include "support/RatioReporter.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// The yardstick for BM_TweenFrame: as many eased values written in a plain loop, without tween
// objects or callbacks.
void BM_BaselineEasedValues(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<float> values(size_t(n), 0);
    float t = 0;
    for (auto _ : state) {
        // Wraps the time so the easing input stays in 0..1 however long the run.
        t = std::fmod(t + 0.016f, 1.0f);
        for (int i = 0; i < n; ++i) values[size_t(i)] = 1.0f * (1 - EaseValue(Ease::OutQuad, t)) + 2.0f * t;
        // Makes the results count as used, so the optimiser cannot drop the loop.
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BaselineEasedValues)->Arg(1000);

// Both subsystems tick with no tweens or animators, which leaves the fixed cost of a frame.
void BM_BaselineEmptyTick(benchmark::State& state) {
    Log::SetStderr(false);
    Engine engine;
    engine.AddSubsystem<AnimationSystem>();
    engine.AddSubsystem<TweenSystem>();
    for (auto _ : state) engine.Tick(0.016f);
}
BENCHMARK(BM_BaselineEmptyTick);

void BM_TweenFrame(benchmark::State& state) {
    Log::SetStderr(false);
    const int n = int(state.range(0));
    Engine engine;
    engine.AddSubsystem<TweenSystem>();
    // Sized once and not resized afterwards, because each tween's setter keeps a raw pointer to
    // its element.
    std::vector<float> values(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        float* v = &values[size_t(i)];
        // Endless yoyo loops keep every tween running for any number of iterations. Durations
        // differ by a millisecond each, from 0.5 s to 1.499 s for 1000 tweens, so they drift out
        // of step instead of all turning on the same frame.
        Tweens::Float(0, 1, 0.5f + 0.001f * float(i), [v](float x) { *v = x; })->SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) engine.Tick(0.016f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrame)->Arg(1000);

// All animators share one controller but have their own objects. Only forwardSpeed is changed
// during the run; Cover and attack are never set, so the movement is between Idle and Walk.
void BM_AnimatorFrame(benchmark::State& state) {
    Log::SetStderr(false);
    const int n = int(state.range(0));
    using P = AnimatorControllerParameterType;
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("forwardSpeed", P::Float).AddParameter("Cover", P::Bool).AddParameter("attack", P::Trigger);
    auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, true);
    walk->AddCurve("walkPhase", {{0, 0}, {1, 1}});
    c->AddState("Idle", std::make_shared<AnimationClip>("Idle", 2.0f, true));
    c->AddState("Walk", walk);
    c->AddState("Cover", std::make_shared<AnimationClip>("Cover", 1.0f, true));
    c->AddState("Attack", std::make_shared<AnimationClip>("Attack", 0.5f));
    c->AddAnyStateTransition("Attack").When(AnimatorConditionMode::If, "attack");
    c->AddTransition("Idle", "Walk", 0.2f).When(AnimatorConditionMode::Greater, "forwardSpeed", 0.5f);
    c->AddTransition("Walk", "Idle", 0.2f).When(AnimatorConditionMode::Less, "forwardSpeed", 0.5f);
    c->AddTransition("Idle", "Cover").When(AnimatorConditionMode::If, "Cover");
    c->AddTransition("Cover", "Idle").When(AnimatorConditionMode::IfNot, "Cover");
    Engine engine;
    engine.AddSubsystem<AnimationSystem>();
    std::vector<Animator*> animators;
    for (int i = 0; i < n; ++i) {
        auto* a = engine.CreateGameObject("Soldier")->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(c);
        animators.push_back(a);
    }
    int frame = 0;
    for (auto _ : state) {
        // Every animator changes speed now and then, as movement does.
        if (++frame % 30 == 0)
            for (auto* a : animators) a->SetFloat("forwardSpeed", (frame / 30) % 2 ? 1.0f : 0.0f);
        engine.Tick(0.016f);
    }
    // Counts one item per animator per frame, so the reported rate can be compared across
    // different counts.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatorFrame)->Arg(200);

}  // namespace

int main(int argc, char** argv) {
    // Each pair is a benchmark and its baseline, named as registered, with the argument after a
    // slash. The tween pair has 1000 values on both sides, while the animator pair sets 200
    // animators against one empty tick, so that ratio grows with the animator count.
    return vantor::bench::RunWithRatios(argc, argv, {
        {"BM_TweenFrame/1000", "BM_BaselineEasedValues/1000"},
        {"BM_AnimatorFrame/200", "BM_BaselineEmptyTick"},
    });
}
