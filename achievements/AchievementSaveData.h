#pragma once

#include <vector>

#include "achievements/AchievementSaveEntry.h"
#include "platform/core/Json.h"

namespace rg {

// The stored progress of every achievement, kept as JSON under "AchievementSaveData".
struct AchievementSaveData {
    std::vector<AchievementSaveEntry> entries;
};
RG_JSON_RECORD(AchievementSaveData, entries)

}  // namespace rg
