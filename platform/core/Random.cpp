#include "platform/core/Random.h"

#include <algorithm>

namespace rg {

namespace {

std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Spreads a 32-bit seed over the 128-bit state; never yields the all-zero state.
std::array<std::uint32_t, 4> Seeded(std::uint32_t seed) {
    std::uint64_t z = seed;
    std::array<std::uint32_t, 4> s{};
    for (int i = 0; i < 2; ++i) {
        z += 0x9E3779B97F4A7C15ull;
        std::uint64_t x = z;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x ^= x >> 31;
        s[2 * i] = static_cast<std::uint32_t>(x);
        s[2 * i + 1] = static_cast<std::uint32_t>(x >> 32);
    }
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
    return s;
}

}  // namespace

std::array<std::uint32_t, 4>& Random::State() {
    static std::array<std::uint32_t, 4> state = Seeded(0);
    return state;
}

void Random::InitState(std::uint32_t seed) {
    State() = Seeded(seed);
}

std::uint32_t Random::NextUInt() {
    auto& s = State();
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint32_t span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
    // Multiply-shift with rejection of the few values that would make low results likelier.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-span) % span;
    std::uint64_t m;
    do {
        m = static_cast<std::uint64_t>(NextUInt()) * span;
    } while (static_cast<std::uint32_t>(m) < threshold);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    // 24 bits: every result is exact in a float and both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    const float t = value();
    const float r = min + (max - min) * t;
    // Rounding may step one ulp past the far bound.
    return std::clamp(r, std::min(min, max), std::max(min, max));
}

}  // namespace rg
