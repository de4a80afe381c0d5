/*
 * Simulates particles on the CPU and supplies their size and colour for drawing. Play starts a
 * run, Update passes the frame time to Simulate, and Simulate ages the particles, handles the
 * start delay and calls Emit for new ones. Positions are in world space, so particles already
 * emitted do not follow the emitter. The random generator is seeded at the first emission and then
 * continues across runs.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void ParticleSystem::Reflect(Reflector& r) {
    r.Field("maxParticles", maxParticles);
    r.Field("burstCount", burstCount);
    r.Field("emissionRate", emissionRate);
    r.Field("looping", looping);
    r.Field("duration", duration);
    r.Field("startDelay", startDelay);
    r.Field("emissionEnabled", emissionEnabled);
    r.Field("playOnAwake", playOnAwake);
    r.Field("startLifetime", startLifetime);
    r.Field("variation", variation);
    r.Field("startSpeed", startSpeed);
    r.Field("startSize", startSize);
    r.Field("endSize", endSize);
    r.Field("startColor", startColor);
    r.Field("endColor", endColor);
    r.Field("gravityModifier", gravityModifier);
    r.Field("coneAngle", coneAngle);
    r.Field("additive", additive);
    r.Field("seed", seed);
    r.Method("Play", &ParticleSystem::Play);
    r.Method("Stop", &ParticleSystem::Stop);
    r.Method("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Restarts timing but keeps live particles. With a start delay, the burst is left to Simulate.
void ParticleSystem::Play() {
    emitDebt = 0;
    playedFor = 0;
    if (!emissionEnabled) {
        playing = false;
        return;
    }
    playing = true;
    if (startDelay > 0) {
        delayLeft = startDelay;
        return;
    }
    // A negative delayLeft means that no delay is pending; Simulate tests for this.
    delayLeft = -1;
    Emit(burstCount);
}

// Ends emission only; particles already alive go on moving and ageing.
void ParticleSystem::Stop() {
    playing = false;
    delayLeft = -1;
}

void ParticleSystem::Clear() {
    particles.clear();
    emitDebt = 0;
}

void ParticleSystem::Emit(int count) {
    if (!seeded) {
        rng.SetSeed(uint64_t(uint32_t(seed)));
        seeded = true;
    }
    Vector3 origin = transform() ? transform()->position() : Vector3(0);
    Quaternion rot = transform() ? transform()->rotation() : Quaternion(1, 0, 0, 0);
    float cosMax = std::cos(math::Clamp(coneAngle, 0.0f, 180.0f) * math::Deg2Rad);
    // Particles beyond maxParticles are dropped, not postponed.
    for (int i = 0; i < count && int(particles.size()) < maxParticles; ++i) {
        // Uniform direction inside the cone around +Z: uniform in cos(theta) and in the azimuth.
        float cosT = math::Lerp(1.0f, cosMax, rng.Value());
        // Rounding could push the difference just below zero, and its square root would be NaN.
        float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        float phi = rng.Range(0.0f, 6.2831853f);
        Vector3 dir{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
        float speedScale = 1 + variation * rng.Range(-1.0f, 1.0f);
        float lifeScale = 1 + variation * rng.Range(-1.0f, 1.0f);
        Particle p;
        p.position = origin;
        p.velocity = rot * dir * (startSpeed * speedScale);
        p.lifetime = std::max(0.01f, startLifetime * lifeScale);
        particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vector3 gravity{0, -9.81f * gravityModifier, 0};
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Dead particles go before any emission, which frees their places under maxParticles.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing) return;
    if (delayLeft >= 0) {
        delayLeft -= dt;
        if (delayLeft > 0) return;
        delayLeft = -1;
        // The burst takes up the step in which the delay ends; emission by rate starts with the
        // next step.
        Emit(burstCount);
        return;
    }
    playedFor += dt;
    const bool emitting = looping || playedFor <= duration;
    if (emitting && emissionRate > 0) {
        // Carries fractions between steps. At 10 particles per second and steps of 0.016 s the
        // debt grows by 0.16, so the seventh step reaches 1.12, emits one and keeps 0.12.
        emitDebt += emissionRate * dt;
        int n = int(emitDebt);
        emitDebt -= float(n);
        Emit(n);
    }
    if (!looping && playedFor >= duration) playing = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = math::Clamp01(p.Progress());
    return {math::Lerp(startColor.r, endColor.r, t), math::Lerp(startColor.g, endColor.g, t),
            math::Lerp(startColor.b, endColor.b, t), math::Lerp(startColor.a, endColor.a, t)};
}

// Upper bound of the lifetimes Emit hands out, with the same 0.01 floor.
float ParticleSystem::LongestLifetime() const {
    return std::max(0.01f, startLifetime * (1 + std::max(0.0f, variation)));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return math::Lerp(startSize, endSize, math::Clamp01(p.Progress()));
}

}  // namespace engine
