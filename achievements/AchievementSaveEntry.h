#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Json.h"

namespace rg {

// The stored progress of one achievement, matched to the catalogue by its title.
struct AchievementSaveEntry {
    std::string title;
    bool isAchieved = false;
    bool isRewarded = false;
    std::int32_t currentCount = 0;
};
RG_JSON_RECORD(AchievementSaveEntry, title, isAchieved, isRewarded, currentCount)

}  // namespace rg
