/*
 * Checks two ways of turning numbers into text and back against each other, on chosen values,
 * random bit patterns and malformed text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "platform/core/FloatText.h"

namespace rg {
namespace {

// The C-library forms stand in for std::to_chars/from_chars in the browser build: they must
// read back exactly and, for the numbers the game shows, give the very same text.
TEST(FloatText, PrintfFormsMatchTheStandardOnesForShownNumbers) {
    for (double v : {0.0, 1.0, -1.0, 3.0, 0.5, 0.25, 1.05, 1234.5, 99.99, 1e6, 2.5e9, 123456789.0, 1e21, 0.1, 3e-7}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(FloatText::ShortestByPrintf(v, 17), FloatText::Shortest(v));
        EXPECT_EQ(FloatText::FixedByPrintf(v), FloatText::Fixed(v));
        const float f = static_cast<float>(v);
        // 9 significant digits are enough to tell any two floats apart, as 17 are for doubles; the
        // float has its own shortest text.
        EXPECT_EQ(FloatText::ShortestByPrintf(f, 9), FloatText::Shortest(f));
    }
}

TEST(FloatText, EveryFormReadsBackAsTheSameNumber) {
    // The fixed seed repeats the same numbers in each run, so a failure can be reproduced.
    std::mt19937_64 gen(7);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 2000; ++i) {
        double v;
        const std::uint64_t b = bits(gen);
        static_assert(sizeof v == sizeof b);
        // Random bits reach tiny and huge exponents that a uniform range of values would hardly
        // touch. They can also form infinities and NaN, which are skipped; NaN would not even
        // equal itself.
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v)) continue;
        EXPECT_EQ(FloatText::ParseByStrtod(FloatText::ShortestByPrintf(v, 17)), v);
        EXPECT_EQ(FloatText::Parse(FloatText::Shortest(v)), v);
        EXPECT_EQ(FloatText::ParseByStrtod(FloatText::FixedByPrintf(v)), v);
    }
}

TEST(FloatText, ParseTakesOnlyAWholeNumber) {
    // Plain strtod would skip the space, take the plus sign and the hex form, and stop quietly
    // before the x or the comma, so its wrapper has to refuse these itself. 1e999 is well formed
    // but too large for a double.
    for (const char* bad : {"", " 1", "+1", "1x", "0x10", "1e999", "1,5", "--1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(FloatText::Parse(bad).has_value());
        EXPECT_FALSE(FloatText::ParseByStrtod(bad).has_value());
    }
    for (const char* good : {"1", "-2.5", "1e3", "0.000001"}) {
        SCOPED_TRACE(good);
        EXPECT_EQ(FloatText::Parse(good), FloatText::ParseByStrtod(good));
        EXPECT_TRUE(FloatText::Parse(good).has_value());
    }
}

}  // namespace
}  // namespace rg
