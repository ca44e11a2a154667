#pragma once

#include <array>
#include <string>

namespace rg {

// Short money texts for the HUD: "$", the amount scaled down by thousands, and a suffix
// letter for the thousands step ("$15.3K").
class GameCurrencyFormatter {
public:
    // Suffix of an amount divided by 1000 i + 1 times.
    static inline const std::array<std::string, 4> CurrencyCharList{"K", "M", "B", "T"};

    // The price format: below 1000 the plain amount ("$300", "$12.5"), else "0.0" and a suffix.
    static std::string GetCurrencyString(double val);
    // The gold counter format: always "0.0" and a suffix ("$0.0", "$15.3K").
    static std::string GetBaseCash(double val);

    // The amount as text with one decimal, halves rounded away from zero ("0.0").
    static std::string FormatOneDecimal(double v);
    // The shortest text that reads back as the same float ("300", "12.5").
    static std::string DefaultFloatText(double v);

private:
    static double GetCurrencyValue(double val);
    static std::string GetCurrencyChar(double val);
};

}  // namespace rg
