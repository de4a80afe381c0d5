#pragma once
// The one seeded random source. Game code never calls rand(): a run is
// reproducible from its seed.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { SetSeed(seed); }

    /// Re-seeds the source; the same seed gives the same sequence.
    void SetSeed(uint64_t seed);
    uint64_t Seed() const { return seed; }
    /// Next raw 64-bit value.
    uint64_t Next();
    /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    /// Integer in [minInclusive, maxInclusive].
    int32_t RangeInclusive(int32_t minInclusive, int32_t maxInclusive);
    /// Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    float Value();

    /// The engine's shared source (seeded by --seed).
    static Random& Shared();

private:
    uint64_t seed = 1;
    uint64_t state[4] = {};
};

}  // namespace engine
