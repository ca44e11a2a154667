#pragma once

#include <nlohmann/json.hpp>

#include "app/SimulatorLedger.h"

namespace rg {

// The economy's goals measured on a finished run: its summary's figures and the ledger's
// timeline against each goal (docs/content.md, "The economy").
class SimulatorEconomy {
public:
    // The moments of play at which gold per minute and the offline earnings are compared.
    static constexpr double kCheckpoints[] = {600, 1800, 3600, 7200, 14400, 28800, 57600, 86400};
    // The seconds of play on one level over which the online rate is taken.
    static constexpr double kRateWindow = 300;

    // {"checkpoints": [...], "levelDurations": [...], "restartSeconds": ..., "goals": [...]}:
    // each goal as {"goal": text, "measured": value, "met": bool}.
    static nlohmann::ordered_json Measure(const nlohmann::ordered_json& summary, const SimulatorLedger& ledger,
                                          int maxLevel);
};

}  // namespace rg
