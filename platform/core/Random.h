#pragma once

#include <array>
#include <cstdint>

namespace rg {

// The game's one random source: a seedable xoshiro128** engine with its own range mapping,
// so a seed gives the same numbers on every machine and standard library.
class Random {
public:
    // Restarts the sequence from a seed. Until the first call the engine runs from seed 0.
    static void InitState(std::uint32_t seed);

    // An integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [min, max], both ends included; the bounds may come in either order.
    static float Range(float min, float max);
    // A float in [0, 1], both ends included.
    static float value();

    // The raw 32-bit output.
    static std::uint32_t NextUInt();

private:
    static std::array<std::uint32_t, 4>& State();
};

}  // namespace rg
