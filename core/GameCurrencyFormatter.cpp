#include "core/GameCurrencyFormatter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/FloatText.h"

namespace rg {

namespace {
// The amount divided by 1000 for each thousands step, and the step's suffix ("" for none).
// At most four steps: 5e15 stays 5000 with "T".
double Scale(double val, const char*& suffix) {
    double v = val;
    int steps = 0;
    suffix = "";
    while (v >= 1000 && steps < 4) {
        suffix = GameCurrencyFormatter::CurrencyCharList[static_cast<std::size_t>(steps)].c_str();
        ++steps;
        v /= 1000;
    }
    return v;
}

const char* NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

char* Append(char* out, const char* text) {
    const std::size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

// The longest text WriteOneDecimal writes: a sign, the fixed digits, a carry and the point.
constexpr std::size_t kOneDecimalChars = FloatText::kFixedChars + 3;

// FormatOneDecimal's text written into `out` (kOneDecimalChars): the end of the text.
// Money texts are made at every payment, so they are built without the heap.
char* WriteOneDecimal(double v, char* out) {
    if (!std::isfinite(v)) return Append(out, NonFinite(v));
    // Round the shortest decimal text rather than the binary value, so 1.05 shows 1.1 as a
    // reader expects, not 1.0 as its binary neighbour 1.0499999... would.
    char buffer[FloatText::kFixedChars];
    const char* digits = buffer;
    const char* end = FloatText::WriteFixed(std::fabs(v), buffer);
    const char* dot = std::find(digits, end, '.');
    const char* frac = dot == end ? end : dot + 1;
    // The whole digits and the first decimal, without the point; a place in front for a carry.
    char kept[FloatText::kFixedChars + 1];
    char* first = kept + 1;
    char* last = std::copy(digits, dot, first);
    *last++ = frac < end ? *frac : '0';
    if (end - frac >= 2 && frac[1] >= '5') {
        char* i = last - 1;
        while (i >= first && *i == '9') *i-- = '0';
        if (i < first)
            *--first = '1';
        else
            ++*i;
    }
    const bool zero = std::all_of(first, last, [](char c) { return c == '0'; });
    if (v < 0 && !zero) *out++ = '-';
    out = std::copy(first, last - 1, out);
    *out++ = '.';
    *out++ = last[-1];
    return out;
}

}  // namespace

double GameCurrencyFormatter::GetCurrencyValue(double val) {
    const char* suffix;
    return Scale(val, suffix);
}

std::string GameCurrencyFormatter::GetCurrencyChar(double val) {
    const char* suffix;
    Scale(val, suffix);
    return suffix;
}

std::string GameCurrencyFormatter::DefaultFloatText(double v) {
    if (!std::isfinite(v)) return NonFinite(v);
    return FloatText::Shortest(static_cast<float>(v));
}

std::string GameCurrencyFormatter::FormatOneDecimal(double v) {
    char text[kOneDecimalChars];
    return std::string(text, WriteOneDecimal(v, text));
}

std::string GameCurrencyFormatter::GetCurrencyString(double val) {
    if (val < 1000) {
        std::string out = "$";
        out += DefaultFloatText(val);
        return out;
    }
    return GetBaseCash(val);
}

std::string GameCurrencyFormatter::GetBaseCash(double val) {
    char text[1 + kOneDecimalChars + 1];
    char* end = text;
    *end++ = '$';
    end = WriteOneDecimal(GetCurrencyValue(val), end);
    end = Append(end, GetCurrencyChar(val).c_str());
    return std::string(text, end);
}

}  // namespace rg
