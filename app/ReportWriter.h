#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/SimulatorLedger.h"

namespace rg {

// Writes the report of a simulation into a directory: summary.json (the summary, indented),
// timeline.csv (one row per 10 s of game time) and gold.svg (ReportChart).
class ReportWriter {
public:
    static constexpr const char* kCsvHeader =
        "time,gold,totalEarned,goldPerMinute,level,unlockedLevel,shapes,balls,maxShapeLevel,offlinePerHour";

    // False with error naming the file that could not be written.
    static bool Write(const std::string& directory, const nlohmann::ordered_json& summary,
                      const SimulatorLedger& ledger, std::string& error);

    static std::string Csv(const std::vector<SimulatorLedger::Row>& rows);
    // The chart's subtitle: the bot, the game time and the gold earned.
    static std::string Subtitle(const nlohmann::ordered_json& summary);
};

}  // namespace rg
