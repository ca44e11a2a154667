#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rg {

// Numbers as text without the locale: the shortest text that reads back as the same number,
// and the reading of such a text. Where the standard library has floating-point
// std::to_chars/from_chars they are used; the browser compiler's library lacks them, and
// there the same texts come from the C formatter and reader.
struct FloatText {
    static std::string Shortest(double v);
    static std::string Shortest(float v);
    // Fixed notation (no exponent) with the fewest digits that read back as `v`.
    static std::string Fixed(double v);
    // Fixed(v) written into `out`, which holds kFixedChars (the longest such text of a
    // double has 327 characters): the end of the text. No heap in the standard form.
    static constexpr std::size_t kFixedChars = 400;
    static char* WriteFixed(double v, char* out);
    // The whole of `text` as a number; nothing when any of it is not part of one.
    static std::optional<double> Parse(std::string_view text);

    // The C-library forms, always built so that a test holds them to the standard ones.
    static std::string ShortestByPrintf(double v, int maxDigits);
    static std::string FixedByPrintf(double v);
    static std::optional<double> ParseByStrtod(std::string_view text);
};

}  // namespace rg
