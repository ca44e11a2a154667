#pragma once

#include <string>
#include <vector>

#include "achievements/AchievementSaveEntry.h"

namespace rg {

// Reads what can still be read of a damaged achievement record (cut short, a changed byte, a
// broken bracket): every entry whose title and rewarded flag are readable is kept, one field
// at a time, wherever it stands in the text.
class AchievementRecordSalvage {
public:
    struct Result {
        std::vector<AchievementSaveEntry> entries;
        std::vector<std::string> problems;  // what could not be read, one line each
    };

    // An entry whose achieved flag or count is unreadable gets the value its rewarded flag
    // implies (a rewarded entry was achieved with a count of 1); one without a readable
    // rewarded flag is left out, since it cannot tell whether its reward was paid.
    static Result Read(const std::string& text);
    // Whether every entry of a well-formed record carries all four fields: a record read
    // without complaint may still have lost a key name to damage, and then a lost rewarded
    // flag would read as false.
    static bool EntriesComplete(const std::string& text);
};

}  // namespace rg
