/*
 * Writes numbers as text that reads back as the same value, and reads such text. One compile-time
 * switch decides how Shortest, WriteFixed and Parse work: through charconv, or by raising the
 * snprintf precision until strtod returns the input. The second set is compiled in both cases, and
 * Fixed follows the switch because it goes through WriteFixed.
 */
#include "platform/core/FloatText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && !defined(__EMSCRIPTEN__))
#define RG_FLOAT_CHARCONV 1
#endif

namespace rg {

namespace {
// The first call only measures; the second writes n characters plus a terminator, which lands on
// the string's own closing null.
std::string Printf(const char* format, int precision, double v) {
    const int n = std::snprintf(nullptr, 0, format, precision, v);
    if (n <= 0) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    std::snprintf(s.data(), s.size() + 1, format, precision, v);
    return s;
}

char* WriteFixedByPrintf(double v, char* out) {
    const std::string s = FloatText::FixedByPrintf(v);
    return std::copy_n(s.data(), std::min(s.size(), FloatText::kFixedChars), out);
}
}  // namespace

// A maxDigits of 9 or less means the value only has to match after narrowing to float: 0.1f widens
// to 0.10000000149011612, yet "0.1" is accepted.
std::string FloatText::ShortestByPrintf(double v, int maxDigits) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    const bool single = maxDigits <= 9;
    const auto readsBack = [&](const std::string& s) {
        const double back = std::strtod(s.c_str(), nullptr);
        return single ? static_cast<float>(back) == static_cast<float>(v) : back == v;
    };
    std::string general;
    // For 1000 this loop gives "1e+03" and the fixed loop below gives "1000", which is shorter and
    // wins; for 100000, "1e+05" beats "100000".
    for (int p = 1; p <= maxDigits && general.empty(); ++p)
        if (std::string s = Printf("%.*g", p, v); readsBack(s)) general = s;
    std::string fixed;
    for (int p = 0; p <= 400 && fixed.empty(); ++p)
        if (std::string s = Printf("%.*f", p, v); readsBack(s)) fixed = s;
    // Like std::to_chars: fixed notation when it is no longer than the other.
    return !fixed.empty() && fixed.size() <= general.size() ? fixed : general;
}

std::string FloatText::FixedByPrintf(double v) {
    if (!std::isfinite(v)) return ShortestByPrintf(v, 17);
    for (int p = 0; p <= 400; ++p)
        if (std::string s = Printf("%.*f", p, v); std::strtod(s.c_str(), nullptr) == v) return s;
    return Printf("%.*f", 400, v);
}

std::string FloatText::Fixed(double v) {
    char buf[kFixedChars];
    return std::string(buf, WriteFixed(v, buf));
}

std::optional<double> FloatText::ParseByStrtod(std::string_view text) {
    // strtod takes leading blanks, a "+" and hexadecimal forms that from_chars refuses.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') return std::nullopt;
    if (text.find_first_of("xX") != std::string_view::npos) return std::nullopt;
    const std::string copy(text);
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE could
    // spoil the check below.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    // Leftover text, such as the blank in "1.5 ", stops end short of the copy's end. "1e999"
    // overflows and is refused, while a spelled-out "inf" passes because it raises no ERANGE.
    if (end != copy.c_str() + copy.size() || (errno == ERANGE && std::isinf(v))) return std::nullopt;
    return v;
}

#ifdef RG_FLOAT_CHARCONV
std::string FloatText::Shortest(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string FloatText::Shortest(float v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

char* FloatText::WriteFixed(double v, char* out) {
    auto res = std::to_chars(out, out + kFixedChars, v, std::chars_format::fixed);
    return res.ec == std::errc() ? res.ptr : WriteFixedByPrintf(v, out);
}

std::optional<double> FloatText::Parse(std::string_view text) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars succeeds on a leading number and stops there, so "1.5x" is caught only by the
    // pointer test.
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}
#else
std::string FloatText::Shortest(double v) {
    return ShortestByPrintf(v, 17);
}
std::string FloatText::Shortest(float v) {
    return ShortestByPrintf(v, 9);
}
char* FloatText::WriteFixed(double v, char* out) {
    return WriteFixedByPrintf(v, out);
}
std::optional<double> FloatText::Parse(std::string_view text) {
    return ParseByStrtod(text);
}
#endif

}  // namespace rg
