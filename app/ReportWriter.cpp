/*
 * Turns the results of a simulation into three report files, all built in memory first and then
 * written out whole. The timeline rows become CSV text, the JSON summary is both saved and
 * condensed into a one-line caption, and that caption goes into the SVG chart drawn from the same
 * rows. Nothing here creates the target directory, so it has to exist before the write.
 */
#include "app/ReportWriter.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/ReportChart.h"
#include "platform/core/FloatText.h"

namespace rg {

namespace {
// The shortest text that reads back as the same number.
std::string Number(double v) {
    // NaN and infinity become 0, so that a numeric column never holds a word such as "nan".
    return std::isfinite(v) ? FloatText::Shortest(v) : std::string("0");
}

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test flushes the buffer, so a write that fails only at that point, as on
    // a full disk, is still reported.
    out.close();
    if (!out) {
        error = "cannot write '" + path.string() + "'";
        return false;
    }
    return true;
}
}  // namespace

std::string ReportWriter::Csv(const std::vector<SimulatorLedger::Row>& rows) {
    std::string csv = std::string(kCsvHeader) + "\n";
    for (const auto& r : rows) {
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", r.time);
        // The values must stay in the order of the names in kCsvHeader, since nothing else ties
        // the two together.
        csv += std::string(time) + ',' + Number(r.gold) + ',' + Number(r.totalEarned) + ',' + Number(r.goldPerMinute) +
               ',' + std::to_string(r.level) + ',' + std::to_string(r.unlockedLevel) + ',' + std::to_string(r.shapes) +
               ',' + std::to_string(r.balls) + ',' + std::to_string(r.maxShapeLevel) + ',' + Number(r.offlinePerHour) +
               '\n';
    }
    return csv;
}

std::string ReportWriter::Subtitle(const nlohmann::ordered_json& summary) {
    // A missing key counts as 0, but a key that is present with something other than a number
    // makes the JSON library throw.
    auto number = [&](const char* key) { return summary.contains(key) ? summary[key].get<double>() : 0.0; };
    const std::string bot = summary.contains("bot") ? summary["bot"].get<std::string>() : std::string("bot");
    const double seconds = number("gameSeconds");
    char text[200];
    const std::size_t levels = summary.contains("levelTimes") ? summary["levelTimes"].size() : 0;
    // With 5400 game seconds the text reads "5400 game seconds (1.5 h)"; a caption longer than the
    // buffer is cut off, not overrun.
    std::snprintf(text, sizeof text,
                  "%s bot, %.0f game seconds (%.1f h), seed %.0f: %s gold earned, %zu level%s bought", bot.c_str(),
                  seconds, seconds / 3600, number("seed"), ReportChart::Amount(number("totalEarned")).c_str(), levels,
                  levels == 1 ? "" : "s");
    return text;
}

bool ReportWriter::Write(const std::string& directory, const nlohmann::ordered_json& summary,
                         const SimulatorLedger& ledger, std::string& error) {
    const std::filesystem::path dir(directory);
    // The && chain stops at the first failure, so error names that file, later ones are not
    // attempted and those already written stay. The replace handler substitutes invalid UTF-8 in a
    // string, where the default would throw.
    return WriteFile(dir / "summary.json",
                     summary.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n", error) &&
           WriteFile(dir / "timeline.csv", Csv(ledger.timeline()), error) &&
           WriteFile(dir / "gold.svg", ReportChart::Svg(ledger.timeline(), ledger.levelTimes(), Subtitle(summary)),
                     error);
}

}  // namespace rg
