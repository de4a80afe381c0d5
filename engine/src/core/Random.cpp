/*
 * Seeded random numbers whose sequence depends only on the seed. SetSeed expands one 64-bit seed
 * into the four state words, Next advances them, and every other draw is derived from Next, so
 * adding or removing a draw shifts all later results.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::SetSeed(uint64_t s) {
    seed = s;
    uint64_t x = s;
    // SplitMix advances x on each call and maps distinct inputs to distinct outputs, so the words
    // cannot all be zero, a state the generator would never leave.
    for (auto& w : state) w = SplitMix(x);
}

uint64_t Random::Next() {
    // xoshiro256**: fast, and the same sequence on every platform for a seed.
    uint64_t result = Rotl(state[1] * 5, 7) * 9;
    uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

// Uniform value in [0, span), with rejection sampling so every value is equally likely.
static uint64_t Below(Random& r, uint64_t span) {
    // The largest multiple of span that fits. For span 6 the top four 64-bit values are redrawn,
    // since they would favour small remainders.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do {
        v = r.Next();
    } while (v >= limit);
    return v % span;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the distance between two int32 values can exceed int32.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    return int32_t(int64_t(minInclusive) + int64_t(Below(*this, span)));
}

int32_t Random::RangeInclusive(int32_t minInclusive, int32_t maxInclusive) {
    if (maxInclusive < minInclusive) return minInclusive;
    uint64_t span = uint64_t(int64_t(maxInclusive) - int64_t(minInclusive)) + 1;
    return int32_t(int64_t(minInclusive) + int64_t(Below(*this, span)));
}

// Keeps 53 bits, all a double holds exactly, and divides by 2^53 - 1, so both 0 and 1 can occur.
float Random::Value() { return float(double(Next() >> 11) * (1.0 / 9007199254740991.0)); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Random& Random::Shared() {
    static Random shared(1);
    return shared;
}

}  // namespace engine
