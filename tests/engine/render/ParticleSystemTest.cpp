/*
 * Runs particle systems inside a small stepped world and checks what they emit, how particles move
 * and age, and when a system counts as finished. Tests set the public fields first, call Play(),
 * then step a fixed number of frames, so expected values follow from frame length times frame
 * count. Setting variation to 0 removes the random spread where exact numbers are compared.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "World.h"

namespace engine {
namespace {

using testing::World;

TEST(ParticleSystemTest, SameSeedReplaysTheSameBurstWithoutTouchingTheGameRandom) {
    World w;
    auto* a = w.Create("A")->AddComponent<ParticleSystem>();
    auto* b = w.Create("B")->AddComponent<ParticleSystem>();
    // Next() runs on a temporary Random, so taking this sample does not itself advance the world's
    // source.
    uint64_t gameRandomBefore = Random(w->random).Next();
    a->Play();
    b->Play();
    w.Step(5);
    ASSERT_EQ(a->particleCount(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a->Particles()[size_t(i)].position, b->Particles()[size_t(i)].position);
    EXPECT_EQ(Random(w->random).Next(), gameRandomBefore) << "effects must not consume the game's random source";
    b->seed = 7;
    auto* c = w.Create("C")->AddComponent<ParticleSystem>();
    c->seed = 7;
    c->Play();
    // The burst exists as soon as Play() returns; c is read here without a frame in between.
    EXPECT_NE(c->Particles()[0].velocity, a->Particles()[0].velocity);
}

TEST(ParticleSystemTest, ParticlesMoveFallAndDieAtTheirLifetime) {
    World w(0.1f);
    GameObject* go = w.Create("Fx");
    go->transform()->SetPosition({0, 5, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->coneAngle = 0;  // straight along the object's forward (+Z)
    ps->variation = 0;
    ps->startSpeed = 2;
    ps->startLifetime = 1;
    ps->gravityModifier = 1;
    ps->burstCount = 3;
    ps->Play();
    w.Step(5);
    // Five frames of 0.1 s make 0.5 s: at speed 2 the particles are 1 unit along z and halfway
    // through their 1 s lifetime, which is why size and alpha are checked at 0.5.
    ASSERT_EQ(ps->particleCount(), 3);
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.position.z, 1.0f, 1e-3f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-3f);
    EXPECT_LT(p.position.y, 5.0f);
    EXPECT_NEAR(ps->SizeOf(p), math::Lerp(ps->startSize, ps->endSize, 0.5f), 1e-3f);
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-3f);
    // Brings the total to 1.1 s, one frame past the lifetime, so rounding in the summed time
    // cannot keep a particle alive.
    w.Step(6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystemTest, LoopingEmitsAtItsRateUpToTheCap) {
    World w(0.1f);
    auto* ps = w.Create("Smoke")->AddComponent<ParticleSystem>();
    ps->burstCount = 0;
    ps->looping = true;
    ps->emissionRate = 25;  // 2.5 a frame: the fraction carries over
    ps->startLifetime = 100;
    ps->variation = 0;
    ps->maxParticles = 12;
    ps->Play();
    w.Step(2);
    // Two frames at 2.5 give 5. Dropping the fraction each frame would give 4.
    EXPECT_EQ(ps->particleCount(), 5);
    w.Step(10);
    // Ten more frames would bring 25 further particles, but the cap of 12 holds.
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Stop();
    // Stop() ends emission only; the living particles keep the system alive until Clear() removes
    // them.
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystemTest, PlayOnAwakeStartsWhenCreated) {
    World w;
    GameObject* go = w.Create("Fx");
    // Deactivated before the component is added, so that waking, and the burst with it, waits for
    // SetActive(true).
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = true;
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(true);
    EXPECT_EQ(ps->particleCount(), ps->burstCount);
}

TEST(ParticleSystemTest, DelayDurationAndDisabledEmission) {
    struct Case {
        const char* name;
        float startDelay, duration, emissionRate;
        bool emissionEnabled;
        // Particles emitted by 0.25 s, 1 s and 3 s (lifetimes outlast the run).
        int at025, at1, at3;
    } cases[] = {
        {"burst at once", 0, 0, 0, true, 5, 5, 5},
        {"burst after the delay", 0.5f, 0, 0, true, 0, 5, 5},
        {"emits for its duration", 0, 2, 10, true, 7, 15, 25},
        {"delay, then its duration", 0.5f, 1, 10, true, 0, 10, 15},
        {"emission off", 0, 2, 10, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(0.05f);
        auto* ps = w.Create("Fx")->AddComponent<ParticleSystem>();
        ps->burstCount = 5;
        ps->startLifetime = 10;
        ps->variation = 0;
        ps->startDelay = c.startDelay;
        ps->duration = c.duration;
        ps->emissionRate = c.emissionRate;
        ps->emissionEnabled = c.emissionEnabled;
        ps->Play();
        // With 0.05 s frames the three checks fall after 5, 20 and 60 frames, at 0.25 s, 1 s and 3
        // s.
        w.Step(5);
        // The delayed case with a duration shows the sum: at 1 s it has the burst of 5 plus 0.5 s
        // at 10 a second, so 10, and at 3 s 5 + 10 = 15. The tolerance of 1 covers the fraction
        // and the frame on which a phase begins or ends.
        EXPECT_NEAR(ps->particleCount(), c.at025, 1);
        w.Step(15);
        EXPECT_NEAR(ps->particleCount(), c.at1, 1);
        w.Step(40);
        EXPECT_NEAR(ps->particleCount(), c.at3, 1);
        EXPECT_EQ(ps->isPlaying(), false) << "a non-looping play ends";
    }
}

}  // namespace
}  // namespace engine
