/*
 * Drives the three effect components of the game's props through small worlds whose frames the
 * test advances itself, then reads the components' public state and the objects they act on. Each
 * test follows the same path: build objects and set fields, step once so the component starts,
 * then step on and compare. Frame lengths are chosen so that expected times fall on or just beside
 * a frame. Objects that may be destroyed are watched through engine::Ref, which turns false once
 * its target is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "World.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/Props/EffectAutoRemover.h"
#include "game/Props/FlickeringLight.h"
#include "game/Props/StressReceiver.h"

using namespace VantorGame::Props;
using engine::Vector3;

// The same table row drives two checks: the length computed on demand, before any frame has run,
// and the moment the object really disappears.
TEST(EffectAutoRemover, RemovesTheEffectWhenItsParticlesAreSpent) {
    // Trailing members left out of a row take these defaults, so a row of four numbers means a
    // non-looping system with emission on and no variation.
    struct System {
        float delay, duration, lifetime, rate;
        bool looping = false, emission = true;
        float variation = 0;
    };
    struct Case {
        const char* name;
        std::vector<System> systems;  // the first on the root, the others on children
        // Expected seconds until removal. With variation 0.5 the lifetime of 2 stretches to 2 *
        // 1.5 = 3, and the delay makes it 3.25. In the child case the root ends at 1 and the child
        // at 0.25 + max(2, 1) = 2.25, so 2.25 counts.
        float length;
    } cases[] = {
        {"emitting: delay + the longer of duration and lifetime", {{0.5f, 2, 3, 5}}, 3.5f},
        {"burst only: delay + lifetime", {{0.5f, 4, 1, 0}}, 1.5f},
        {"the longest child wins", {{0, 1, 1, 0}, {0.25f, 2, 1, 4}}, 2.25f},
        {"systems with emission off do not count", {{0, 1, 1, 0}, {0, 9, 9, 9, false, false}}, 1.0f},
        {"a particle may outlive the start lifetime by the variation", {{0.25f, 1, 2, 0, false, true, 0.5f}}, 3.25f},
        {"nothing to wait for", {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World w(0.05f);
        auto* fx = w.Create("Fx");
        // An empty list skips the loop and leaves the object without a particle system, which is
        // the zero-length case.
        for (size_t i = 0; i < c.systems.size(); ++i) {
            auto* ps = (i == 0 ? fx : w.Create("Part", fx))->AddComponent<engine::ParticleSystem>();
            ps->startDelay = c.systems[i].delay;
            ps->duration = c.systems[i].duration;
            ps->startLifetime = c.systems[i].lifetime;
            ps->emissionRate = c.systems[i].rate;
            ps->looping = c.systems[i].looping;
            ps->emissionEnabled = c.systems[i].emission;
            ps->variation = c.systems[i].variation;
        }
        auto* remover = fx->AddComponent<EffectAutoRemover>();
        EXPECT_FLOAT_EQ(remover->ParticleSystemLength(), c.length);
        // The raw pointers must not be read once the object is destroyed, so the checks after
        // stepping go through these references.
        engine::Ref<EffectAutoRemover> started(remover);
        engine::Ref<engine::GameObject> alive(fx);
        w.Step();
        // An effect with nothing to wait for is gone after its first frame, remover and all.
        if (started) {
            EXPECT_FLOAT_EQ(started->time, c.length);
        } else {
            EXPECT_EQ(c.length, 0.0f) << "only an effect with nothing to wait for goes at once";
        }
        // One frame of 0.05 s has already run, so for a length of 3.5 this stops at about 3.45 s
        // and the next stretch ends at about 3.65 s, on either side of the end. For length 0 the
        // time passed here is negative, and the check below accepts either outcome.
        w.StepSeconds(c.length - 0.1f);
        EXPECT_TRUE(alive || c.length < 0.1f) << "still showing just before its end";
        w.StepSeconds(0.2f);
        EXPECT_FALSE(alive) << "gone once spent";
    }
}

TEST(EffectAutoRemover, LeavesALoopingEffectToWhoeverStartedIt) {
    engine::testing::World w;
    auto* fx = w.Create("Smoke");
    fx->AddComponent<engine::ParticleSystem>()->looping = true;
    // A child that would end on its own must not bring the removal about while the root loops.
    w.Create("Sparks", fx)->AddComponent<engine::ParticleSystem>()->startLifetime = 2;
    auto* remover = fx->AddComponent<EffectAutoRemover>();
    engine::Ref<engine::GameObject> alive(fx);
    w.Step();
    // A time of -1 stands for no removal planned. It has to differ from 0, which is a real length
    // and removes the effect at once.
    EXPECT_EQ(remover->time, -1.0f);
    w.StepSeconds(10);
    EXPECT_TRUE(alive) << "a loop is never done by itself";
    // The explicit way out for a looping effect. The object is checked after one more frame, not
    // straight after the call.
    remover->DestroySelf();
    w.Step();
    EXPECT_FALSE(alive);
}

TEST(StressReceiver, TraumaAddsUpToOneAndFadesInOneSecond) {
    engine::testing::World w(0.02f);
    auto* shake = w.Create("Camera")->AddComponent<StressReceiver>();
    shake->InduceStress(0.5f);
    shake->InduceStress(0.5f);
    EXPECT_FLOAT_EQ(shake->_trauma, 1.0f);
    shake->InduceStress(0.5f);
    EXPECT_FLOAT_EQ(shake->_trauma, 1.0f) << "no more than 1";
    shake->InduceStress(-3);
    EXPECT_FLOAT_EQ(shake->_trauma, 0.0f) << "no less than 0";
    shake->InduceStress(1);
    // At 0.02 s a frame this is 51 frames, one more than the 50 a full fade needs, so rounding in
    // the sum cannot leave a remainder.
    w.StepSeconds(1.02f);
    EXPECT_FLOAT_EQ(shake->_trauma, 0.0f);
}

// Recomputes the expected offset from the noise in each frame, while the test moves the same
// object, to show that the shake is added to the pose and taken off again and does not overwrite
// it.
TEST(StressReceiver, ShakesByNoiseScaledByTraumaPowerAndReturnsToTheMovingPose) {
    engine::testing::World w(0.02f);
    auto* cam = w.Create("Camera");
    cam->transform()->SetLocalEulerAngles({50, 20, 0});
    const engine::Quaternion rest = cam->transform()->localRotation();
    auto* shake = cam->AddComponent<StressReceiver>();
    shake->TraumaExponent = 2;
    shake->MaximumTranslationShake = {1, 0.5f, 0.25f};
    w.Step();
    shake->InduceStress(1);
    float biggest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Read before the step, because the step fades the trauma after using this value for the
        // shake.
        const float trauma = shake->_trauma;
        // Something else moves the object meanwhile (a follow camera): that motion stays.
        cam->transform()->SetLocalPosition(cam->transform()->localPosition() + Vector3(0, 0, 0.1f));
        w.Step();
        // Time is read after the step, so it is the time the component saw in that frame. The
        // factor 25 must match the component's own noise speed, which this test leaves at its
        // default.
        const float t = engine::Time::time() * 25;
        // Noise from 0 to 1 is spread to -1 to 1, then scaled by trauma to the power of 2 and by
        // the x limit of 1. At trauma 0.5 the offset is therefore at most 0.25.
        const float expected = trauma * trauma * 1.0f * (2 * engine::math::PerlinNoise(0, t) - 1);
        ASSERT_NEAR(shake->_lastPosition.x, expected, 1e-5f) << "frame " << frame;
        ASSERT_NEAR(cam->transform()->localPosition().x, shake->_lastPosition.x, 1e-5f);
        // Frame n has moved the object by 0.1 * (n + 1) along z, and the current offset comes on
        // top. A shake that restored a remembered position would lose this motion.
        ASSERT_NEAR(cam->transform()->localPosition().z, 0.1f * float(frame + 1) + shake->_lastPosition.z, 1e-4f);
        biggest = std::max(biggest, std::fabs(shake->_lastPosition.x));
        // Three axes of at most 5 degrees each give a vector no longer than 5 * sqrt(3), about
        // 8.66, before the trauma scaling.
        EXPECT_LE(engine::math::Magnitude(shake->_lastRotation), 5 * std::sqrt(3.0f) * trauma * trauma + 1e-4f);
    }
    // Without this, a shake that stayed near zero throughout could pass the bounds above.
    EXPECT_GT(biggest, 0.05f) << "it did shake";
    // The loop covers 60 * 0.02 = 1.2 s, longer than the one-second fade.
    EXPECT_EQ(shake->_trauma, 0.0f);
    w.Step();
    EXPECT_EQ(shake->_lastPosition, Vector3(0));
    EXPECT_NEAR(cam->transform()->localPosition().x, 0, 1e-5f) << "back to the unshaken pose";
    EXPECT_NEAR(cam->transform()->localPosition().z, 6.0f, 1e-4f) << "keeping the other motion";
    EXPECT_LT(engine::math::Angle(cam->transform()->localRotation(), rest), 1e-2f);
}

TEST(FlickeringLight, SwitchesTheLightAndTheLampMaterialTogether) {
    engine::testing::World w(0.05f);
    auto* lamp = w.Create("Lamp");
    auto* bulb = lamp->AddComponent<engine::MeshRenderer>();
    auto* light = w.Create("Glow", lamp)->AddComponent<engine::Light>();
    light->lightType = engine::LightType::Point;
    auto* flicker = lamp->AddComponent<FlickeringLight>();
    // Equal bounds take the chance out of the wait, so each 0.2 s stretch below holds one switch.
    flicker->minWaitTime = flicker->maxWaitTime = 0.2f;
    flicker->onMaterial.emission = engine::Color{1, 0.8f, 0.4f, 1};
    flicker->offMaterial.color = engine::Color{0.2f, 0.2f, 0.2f, 1};
    w.Step();
    ASSERT_EQ(flicker->light.Get(), light) << "the light is found in a child";
    std::vector<bool> states;
    for (int i = 0; i < 4; ++i) {
        w.StepSeconds(0.2f);
        states.push_back(light->enabled());
        EXPECT_EQ(bulb->material.color, light->enabled() ? flicker->onMaterial.color : flicker->offMaterial.color);
        EXPECT_EQ(bulb->material.emission, light->enabled() ? flicker->onMaterial.emission : flicker->offMaterial.emission);
    }
    EXPECT_EQ(states, (std::vector<bool>{false, true, false, true}));
}

TEST(FlickeringLight, WaitsARandomTimeWithinItsBounds) {
    engine::testing::World w(0.01f);
    auto* lamp = w.Create("Lamp");
    auto* light = lamp->AddComponent<engine::Light>();
    auto* flicker = lamp->AddComponent<FlickeringLight>();
    flicker->minWaitTime = 0.1f;
    flicker->maxWaitTime = 0.5f;
    w.Step();
    std::vector<int> gaps;
    bool was = light->enabled();
    int since = 0;
    // 2000 frames are 20 s. Even if each wait took the full 0.5 s there would be about 39
    // switches, which leaves room above the 30 demanded below.
    for (int i = 0; i < 2000; ++i) {
        w.Step();
        ++since;
        if (light->enabled() != was) {
            gaps.push_back(since);
            since = 0;
            was = light->enabled();
        }
    }
    ASSERT_GT(gaps.size(), 30u);
    int shortest = *std::min_element(gaps.begin(), gaps.end()), longest = *std::max_element(gaps.begin(), gaps.end());
    // At 0.01 s a frame, 0.1 s is 10 frames and 0.5 s is 50. The upper bound has one frame more,
    // since a wait may end between two frames and is noticed on the next.
    EXPECT_GE(shortest, 10);
    EXPECT_LE(longest, 51);
    EXPECT_GT(longest - shortest, 20) << "the waits vary";
}
