#pragma once
// Billboard particles in world space: bursts (muzzle flash, explosion, coins, revive)
// and continuous emission. Each system has its own seeded random source so effects
// never disturb the game's random sequence and replay identically.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

struct Particle {
    Vector3 position{0};
    Vector3 velocity{0};
    float age = 0;
    float lifetime = 1;
    /// Age as a fraction of the lifetime, 0..1.
    float Progress() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
public:
    int32_t maxParticles = 200;
    /// Particles emitted at once by Play().
    int32_t burstCount = 20;
    /// Particles per second while playing (0: bursts only).
    float emissionRate = 0;
    /// Keeps emitting after the burst until Stop().
    bool looping = false;
    /// Seconds a non-looping system keeps emitting at emissionRate after its burst
    /// (0: the burst only).
    float duration = 0;
    /// Seconds between Play() and the burst.
    float startDelay = 0;
    /// Off: Play() emits nothing (the system is kept only for its settings).
    bool emissionEnabled = true;
    bool playOnAwake = false;
    float startLifetime = 1.0f;
    /// Each particle's lifetime and speed vary by up to this fraction.
    float variation = 0.3f;
    float startSpeed = 3.0f;
    float startSize = 0.3f;
    float endSize = 0.05f;
    Color startColor{1, 0.85f, 0.4f, 1};
    Color endColor{1, 0.3f, 0.1f, 0};
    /// Multiplier of the world's gravity (9.81 m/s^2 down).
    float gravityModifier = 0;
    /// Half-angle in degrees of the emission cone around the object's forward
    /// (180: every direction).
    float coneAngle = 180;
    /// Glows (adds light) instead of covering what is behind.
    bool additive = true;
    /// Seed of this system's own random source.
    int32_t seed = 1;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;

    /// Emits the burst and starts emission.
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Emits `count` particles now from the object's position.
    void Emit(int count);
    /// Removes every live particle.
    void Clear();
    /// Advances the particles by `dt` seconds (Update does this with the frame time).
    void Simulate(float dt);

    bool isPlaying() const { return playing; }
    /// Whether it is playing or still has live particles.
    bool IsAlive() const { return playing || !particles.empty(); }
    int particleCount() const { return int(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    /// Colour and size of a particle at its current age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    /// The longest a particle can live: the start lifetime stretched by the variation.
    float LongestLifetime() const;

private:
    std::vector<Particle> particles;
    Random rng;
    float emitDebt = 0;
    /// Seconds left before the delayed burst; negative when none is pending.
    float delayLeft = -1;
    /// Seconds of the play so far (after the delay), for `duration`.
    float playedFor = 0;
    bool playing = false;
    bool seeded = false;
};

}  // namespace engine
