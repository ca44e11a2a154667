/*
 * Draws a simulation's timeline as one SVG string. Svg first derives the three scales from the
 * data through Ticks, then emits grid, axes, lines, level markers and legend, all placed by those
 * same scales. SVG paints in document order, so the order of the output decides what lies on top.
 * Amount and Escape prepare label text, and nothing is kept between calls or written to disk.
 */
#include "app/ReportChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace rg {

namespace {
// Margins around the plot, in SVG units. On the 960 by 540 canvas they leave a plot of 760 by 400,
// with room outside for tick labels and axis titles.
constexpr double kLeft = 100, kRight = 100, kTop = 70, kBottom = 70;
constexpr const char* kGoldColour = "#c8960c";
constexpr const char* kIncomeColour = "#2e8b57";
constexpr const char* kLevelColour = "#7a4fb0";

std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// A tick label of a time axis in the chosen unit.
std::string TimeLabel(double value) {
    char text[32];
    // Whole values are printed in full, where %g would turn 1000000 into 1e+06. For fractions %g
    // hides rounding noise from step * i, so a computed 0.6000000000000001 reads 0.6.
    if (std::fabs(value - std::round(value)) < 1e-9)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%g", value);
    return text;
}
}  // namespace

// For max 930 and count 5 the rough step is 186, its magnitude 100 and the residual about 1.86.
// That rounds up to 2, so the step is 200 and the ticks run from 0 to 1000.
std::vector<double> ReportChart::Ticks(double max, int count) {
    // The negated test also catches NaN. Falling back to 1 keeps the logarithm defined and the
    // last tick above zero, which matters because Svg divides by it.
    if (!(max > 0) || !std::isfinite(max)) max = 1;
    const double rough = max / std::max(1, count);
    const double magnitude = std::pow(10, std::floor(std::log10(rough)));
    // A hair over a round step is that step.
    const double residual = rough / magnitude * (1 - 1e-6);
    const double step = (residual > 5 ? 10 : residual > 2 ? 5 : residual > 1 ? 2 : 1) * magnitude;
    std::vector<double> ticks;
    for (int i = 0;; ++i) {
        ticks.push_back(step * i);
        // The test follows the push, so the last tick reaches max (give or take the tolerance) and
        // can serve as the top of the scale. As max is positive, there are at least two ticks.
        if (step * i >= max * (1 - 1e-6)) break;  // a hair over a tick is that tick
    }
    return ticks;
}

// Divides by 1000 until the value fits a suffix: 1500 becomes 1.5 with k = 1, giving 1.5K. The
// limit on k keeps it inside suffixes.
std::string ReportChart::Amount(double value) {
    static const char* const suffixes[] = {"", "K", "M", "B", "T"};
    const double a = std::fabs(value);
    int k = 0;
    double scaled = a;
    while (scaled >= 1000 && k < 4) {
        scaled /= 1000;
        ++k;
    }
    char text[32];
    // Only amounts of 10^15 and more are still this large after four divisions. They are printed
    // from the original value, so the sign is kept: 10^15 gives 1.0e+15.
    if (scaled >= 1000) {
        std::snprintf(text, sizeof text, "%.1e", value);
        return text;
    }
    const double shown = value < 0 ? -scaled : scaled;
    if (std::fabs(shown - std::round(shown)) < 1e-9)
        std::snprintf(text, sizeof text, "%.0f%s", shown, suffixes[k]);
    else
        std::snprintf(text, sizeof text, "%.3g%s", shown, suffixes[k]);
    return text;
}

// Works in a single pass over the input, so the ampersands it adds are not escaped again.
// Apostrophes pass unchanged, which suits a document whose attributes are in double quotes. Bytes
// of multi-byte UTF-8 characters also pass through.
std::string ReportChart::Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string ReportChart::Svg(const std::vector<SimulatorLedger::Row>& rows,
                             const std::vector<SimulatorLedger::LevelTime>& levels, const std::string& subtitle) {
    const double plotW = kWidth - kLeft - kRight;
    const double plotH = kHeight - kTop - kBottom;

    // Rows are taken to be in time order, so the last one ends the run. A purchase can fall after
    // the last row, and the loop below widens the axis to keep its marker inside the plot.
    double endTime = rows.empty() ? 0 : rows.back().time;
    for (const auto& l : levels) endTime = std::max(endTime, l.seconds);
    // Minutes up to two hours, hours beyond.
    const bool hours = endTime > 2 * 3600;
    // Exactly 7200 s still counts as minutes and gives ticks from 0 to 120 in steps of 20. A run
    // of 10800 s is shown as 3 hours in steps of 0.5.
    const double unit = hours ? 3600 : 60;
    const std::vector<double> xTicks = Ticks(endTime / unit, 8);
    const double xMax = xTicks.back();

    // Starting from 0 means that empty or all-zero rows leave the maximum at 0, which Ticks
    // replaces by 1.
    double goldMax = 0, rateMax = 0;
    for (const auto& r : rows) {
        goldMax = std::max(goldMax, r.gold);
        rateMax = std::max(rateMax, r.goldPerMinute);
    }
    const std::vector<double> goldTicks = Ticks(goldMax);
    const std::vector<double> rateTicks = Ticks(rateMax);
    const double goldTop = goldTicks.back(), rateTop = rateTicks.back();

    // Converts seconds to the axis unit before scaling: with xMax at 120 minutes, 3600 s lands at
    // 100 + 760 * 0.5 = 480.
    auto X = [&](double seconds) { return kLeft + plotW * (seconds / unit) / xMax; };
    // SVG y grows downwards, hence the 1 minus. With goldTop 1000, a balance of 500 lies at 70 +
    // 400 * 0.5 = 270. Negative values are held at the bottom edge.
    auto YGold = [&](double v) { return kTop + plotH * (1 - std::max(0.0, v) / goldTop); };
    auto YRate = [&](double v) { return kTop + plotH * (1 - std::max(0.0, v) / rateTop); };

    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight << "\" font-family=\"sans-serif\" font-size=\"13\">\n"
      << "<rect x=\"0\" y=\"0\" width=\"" << kWidth << "\" height=\"" << kHeight << "\" fill=\"#ffffff\"/>\n"
      << "<text x=\"" << kWidth / 2 << "\" y=\"28\" text-anchor=\"middle\" font-size=\"18\" font-weight=\"bold\">"
      << "Gold and income over game time</text>\n"
      << "<text x=\"" << kWidth / 2 << "\" y=\"48\" text-anchor=\"middle\" fill=\"#555555\">" << Escape(subtitle)
      << "</text>\n";

    // Grid and the time axis.
    s << "<g id=\"x-axis\" stroke=\"#000000\">\n";
    // The grid lines come before the data lines so that they stay underneath. Ticks and the axis
    // inherit the group's black stroke; the labels switch it off, or their glyphs would be
    // outlined.
    for (double t : xTicks) {
        const double x = kLeft + plotW * t / xMax;
        s << "<line x1=\"" << Num(x) << "\" y1=\"" << Num(kTop) << "\" x2=\"" << Num(x) << "\" y2=\""
          << Num(kTop + plotH) << "\" stroke=\"#e6e6e6\"/>\n"
          << "<line x1=\"" << Num(x) << "\" y1=\"" << Num(kTop + plotH) << "\" x2=\"" << Num(x) << "\" y2=\""
          << Num(kTop + plotH + 6) << "\"/>\n"
          << "<text x=\"" << Num(x) << "\" y=\"" << Num(kTop + plotH + 22)
          << "\" text-anchor=\"middle\" stroke=\"none\">" << TimeLabel(t) << "</text>\n";
    }
    s << "<line x1=\"" << Num(kLeft) << "\" y1=\"" << Num(kTop + plotH) << "\" x2=\"" << Num(kLeft + plotW)
      << "\" y2=\"" << Num(kTop + plotH) << "\"/>\n"
      << "<text x=\"" << Num(kLeft + plotW / 2) << "\" y=\"" << Num(kHeight - 18)
      << "\" text-anchor=\"middle\" stroke=\"none\">game time (" << (hours ? "hours" : "minutes") << ")</text>\n"
      << "</g>\n";

    // The gold axis on the left, the income axis on the right.
    auto yAxis = [&](const char* id, const std::vector<double>& ticks, double top, double x, bool left,
                     const char* colour, const char* label) {
        s << "<g id=\"" << id << "\" stroke=\"" << colour << "\" fill=\"" << colour << "\">\n"
          << "<line x1=\"" << Num(x) << "\" y1=\"" << Num(kTop) << "\" x2=\"" << Num(x) << "\" y2=\""
          << Num(kTop + plotH) << "\"/>\n";
        for (double v : ticks) {
            // The top is the last tick, so that tick sits exactly at kTop. It must be the same top
            // that YGold or YRate uses, or the labels would not match the line.
            const double y = kTop + plotH * (1 - v / top);
            s << "<line x1=\"" << Num(x) << "\" y1=\"" << Num(y) << "\" x2=\"" << Num(left ? x - 6 : x + 6)
              << "\" y2=\"" << Num(y) << "\"/>\n"
              << "<text x=\"" << Num(left ? x - 9 : x + 9) << "\" y=\"" << Num(y + 4) << "\" text-anchor=\""
              << (left ? "end" : "start") << "\" stroke=\"none\">" << Escape(Amount(v)) << "</text>\n";
        }
        // The title is rotated about its own anchor point, so it stays centred on the axis height
        // while reading along it.
        const double lx = left ? 22 : kWidth - 22;
        const double ly = kTop + plotH / 2;
        s << "<text x=\"" << Num(lx) << "\" y=\"" << Num(ly)
          << "\" text-anchor=\"middle\" stroke=\"none\" transform=\"rotate(" << (left ? -90 : 90) << ' ' << Num(lx)
          << ' ' << Num(ly) << ")\">" << label << "</text>\n"
          << "</g>\n";
    };
    yAxis("gold-axis", goldTicks, goldTop, kLeft, true, kGoldColour, "gold (balance)");
    yAxis("income-axis", rateTicks, rateTop, kLeft + plotW, false, kIncomeColour, "gold earned per minute");

    // The two lines, thinned evenly when the run is long.
    const std::size_t stride = std::max<std::size_t>(1, (rows.size() + kMaxPoints - 1) / kMaxPoints);
    // The stride is the row count over kMaxPoints, rounded up: 1500 rows give 1, 1501 give 2. The
    // y argument picks a row's value and maps it, so both lines share the same thinning.
    auto line = [&](const char* id, const char* colour, auto y) {
        s << "<polyline id=\"" << id << "\" fill=\"none\" stroke=\"" << colour
          << "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"";
        for (std::size_t i = 0; i < rows.size(); i += stride) {
            if (i) s << ' ';
            s << Num(X(rows[i].time)) << ',' << Num(y(rows[i]));
        }
        // Adds the final row when the stride steps over it, so the line reaches the end of the
        // run. With 3000 rows and a stride of 2, index 2999 is added as point 1501.
        if (!rows.empty() && (rows.size() - 1) % stride != 0)
            s << ' ' << Num(X(rows.back().time)) << ',' << Num(y(rows.back()));
        s << "\"/>\n";
    };
    line("gold", kGoldColour, [&](const SimulatorLedger::Row& r) { return YGold(r.gold); });
    line("income", kIncomeColour, [&](const SimulatorLedger::Row& r) { return YRate(r.goldPerMinute); });

    // A marker at every level purchase.
    s << "<g id=\"levels\" stroke=\"" << kLevelColour << "\" fill=\"" << kLevelColour << "\">\n";
    // Markers use the same X as the lines, so a purchase lines up with the change it causes in
    // gold and income.
    for (const auto& l : levels) {
        const double x = X(l.seconds);
        s << "<line class=\"level-marker\" x1=\"" << Num(x) << "\" y1=\"" << Num(kTop) << "\" x2=\"" << Num(x)
          << "\" y2=\"" << Num(kTop + plotH) << "\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n"
          << "<text x=\"" << Num(x + 4) << "\" y=\"" << Num(kTop + 14) << "\" stroke=\"none\" font-size=\"12\">Level "
          << l.level << "</text>\n";
    }
    s << "</g>\n";

    // The legend, in the upper left of the plot.
    const double lx = kLeft + 14, ly = kTop + 30;
    // Drawn last so that its nearly opaque box covers lines and markers passing behind it. The
    // three entries are 18 units apart, and the box size is fixed, so another entry or a longer
    // label needs a larger box.
    s << "<g id=\"legend\" font-size=\"12\">\n"
      << "<rect x=\"" << Num(lx - 8) << "\" y=\"" << Num(ly - 14) << "\" width=\"190\" height=\"62\" fill=\"#ffffff\""
      << " fill-opacity=\"0.85\" stroke=\"#cccccc\"/>\n"
      << "<line x1=\"" << Num(lx) << "\" y1=\"" << Num(ly) << "\" x2=\"" << Num(lx + 24) << "\" y2=\"" << Num(ly)
      << "\" stroke=\"" << kGoldColour << "\" stroke-width=\"2\"/>\n"
      << "<text x=\"" << Num(lx + 32) << "\" y=\"" << Num(ly + 4) << "\">gold (left axis)</text>\n"
      << "<line x1=\"" << Num(lx) << "\" y1=\"" << Num(ly + 18) << "\" x2=\"" << Num(lx + 24) << "\" y2=\""
      << Num(ly + 18) << "\" stroke=\"" << kIncomeColour << "\" stroke-width=\"2\"/>\n"
      << "<text x=\"" << Num(lx + 32) << "\" y=\"" << Num(ly + 22) << "\">gold per minute (right axis)</text>\n"
      << "<line x1=\"" << Num(lx) << "\" y1=\"" << Num(ly + 36) << "\" x2=\"" << Num(lx + 24) << "\" y2=\""
      << Num(ly + 36) << "\" stroke=\"" << kLevelColour << "\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n"
      << "<text x=\"" << Num(lx + 32) << "\" y=\"" << Num(ly + 40) << "\">level bought</text>\n"
      << "</g>\n"
      << "</svg>\n";
    return s.str();
}

}  // namespace rg
