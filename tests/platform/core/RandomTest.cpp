/*
 * Pins down the seeded random generator: repeatable sequences, exact values for one seed, and the
 * bounds and spread of its ranges. The generator is static state shared by all callers, so the
 * tests seed it before drawing and do not depend on what ran earlier. Int ranges leave out their
 * upper end, while float ranges may return either end.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "platform/core/Random.h"

namespace rg {
namespace {

// Seeds first, so the result depends on the seed and the count alone.
std::vector<int> Draw(std::uint32_t seed, int n) {
    Random::InitState(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::Range(0, 1000000));
    return out;
}

TEST(Random, SameSeedGivesSameSequenceAndOtherSeedsDiffer) {
    const auto a = Draw(7, 50);
    Random::Range(0, 10);  // whatever happened in between is forgotten by a new InitState
    EXPECT_EQ(Draw(7, 50), a);
    EXPECT_NE(Draw(8, 50), a);
    EXPECT_NE(Draw(0, 50), a);
}

TEST(Random, SequenceOfASeedIsFixed) {
    // Recorded runs replay from their seed: the engine and the range mapping must never change.
    Random::InitState(42);
    // The raw engine is checked first and the range mapping after a fresh seed, so a failure tells
    // which of the two has changed.
    for (std::uint32_t v : {0x69e85a2au, 0xf843fad0u, 0x0105185fu, 0x8a1f1ea6u}) EXPECT_EQ(Random::NextUInt(), v);
    Random::InitState(42);
    for (int v : {41, 96, 0, 53, 65, 59}) EXPECT_EQ(Random::Range(0, 100), v);
}

TEST(Random, IntRangeStaysInsideHalfOpenBoundsAndReachesBothEnds) {
    Random::InitState(1);
    struct Case {
        int min, max;
    };
    // The range from 5 to 6 has one possible value, which is both first and last. The two at the
    // limits of int catch arithmetic that runs past them.
    for (Case c : {Case{0, 2}, Case{-3, 4}, Case{5, 6}, Case{INT_MIN, INT_MIN + 3}, Case{INT_MAX - 3, INT_MAX}}) {
        bool sawMin = false, sawLast = false;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            sawMin |= v == c.min;
            sawLast |= v == c.max - 1;
        }
        EXPECT_TRUE(sawMin && sawLast) << c.min << ".." << c.max;
    }
}

TEST(Random, FullIntRangeDoesNotOverflow) {
    Random::InitState(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, too large for an int, so it has to be worked out
        // in unsigned or wider arithmetic.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, EmptyOrReversedIntRangeGivesMinAndConsumesNothing) {
    Random::InitState(9);
    // The first number after the seed. Had one of the empty ranges below drawn from the engine,
    // the last check would see the second number instead.
    const std::uint32_t next = Random::NextUInt();
    Random::InitState(9);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-1, -10), -1);
    EXPECT_EQ(Random::NextUInt(), next);
}

TEST(Random, IntRangeIsEvenlySpread) {
    Random::InitState(11);
    std::array<int, 10> counts{};
    const int n = 100000;
    for (int i = 0; i < n; ++i) ++counts[Random::Range(0, 10)];
    for (int c : counts) {
        // About 10000 hits are expected for each value, and 9500 to 10500 are allowed. The
        // standard deviation is near 95, so an even mapping passes easily.
        EXPECT_GT(c, n / 10 * 95 / 100);
        EXPECT_LT(c, n / 10 * 105 / 100);
    }
}

TEST(Random, FloatsStayInsideInclusiveBounds) {
    Random::InitState(5);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float r = Random::Range(-2.5f, 7.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.0f);
        // Reversed float bounds still give a value between the two, unlike reversed int bounds,
        // which give the first.
        const float reversed = Random::Range(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    // Values could keep to the bounds and still lean to one side; the mean would show it.
    EXPECT_NEAR(sum / 20000, 0.5, 0.02);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

}  // namespace
}  // namespace rg
