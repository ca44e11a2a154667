#include "core/GameCurrencyFormatter.h"

#include <cmath>

#include "platform/core/FloatText.h"

namespace rg {

namespace {
// At most four thousands steps: 5e15 stays 5000 with "T".
template <class Visit>
void Scale(double val, Visit&& visit) {
    double v = val;
    int steps = 0;
    std::string suffix;
    while (v >= 1000 && steps < 4) {
        suffix = GameCurrencyFormatter::CurrencyCharList[static_cast<std::size_t>(steps)];
        ++steps;
        v /= 1000;
    }
    visit(v, suffix);
}

// Appending (not "$" + text) keeps GCC 12's false -Wrestrict alarm quiet.
std::string Dollar(const std::string& text) {
    std::string out = "$";
    out += text;
    return out;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}
}  // namespace

double GameCurrencyFormatter::GetCurrencyValue(double val) {
    double out = 0;
    Scale(val, [&](double v, const std::string&) { out = v; });
    return out;
}

std::string GameCurrencyFormatter::GetCurrencyChar(double val) {
    std::string out;
    Scale(val, [&](double, const std::string& s) { out = s; });
    return out;
}

std::string GameCurrencyFormatter::DefaultFloatText(double v) {
    if (!std::isfinite(v)) return NonFinite(v);
    return FloatText::Shortest(static_cast<float>(v));
}

std::string GameCurrencyFormatter::FormatOneDecimal(double v) {
    if (!std::isfinite(v)) return NonFinite(v);
    // Round the shortest decimal text rather than the binary value, so 1.05 shows 1.1 as a
    // reader expects, not 1.0 as its binary neighbour 1.0499999... would.
    std::string digits = FloatText::Fixed(std::fabs(v));
    std::string intPart = digits, frac;
    if (auto dot = digits.find('.'); dot != std::string::npos) {
        intPart = digits.substr(0, dot);
        frac = digits.substr(dot + 1);
    }
    std::string kept = intPart + (frac.empty() ? '0' : frac[0]);  // digits without the point
    if (frac.size() >= 2 && frac[1] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string out = (v < 0 && !zero) ? "-" : "";
    out += kept.substr(0, kept.size() - 1);
    out += '.';
    out += kept.back();
    return out;
}

std::string GameCurrencyFormatter::GetCurrencyString(double val) {
    if (val < 1000) return Dollar(DefaultFloatText(val));
    return Dollar(FormatOneDecimal(GetCurrencyValue(val)) + GetCurrencyChar(val));
}

std::string GameCurrencyFormatter::GetBaseCash(double val) {
    return Dollar(FormatOneDecimal(GetCurrencyValue(val)) + GetCurrencyChar(val));
}

}  // namespace rg
