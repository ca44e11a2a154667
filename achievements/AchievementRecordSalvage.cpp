/*
 * Recovers entries by searching the text for title fields and reading the other fields from the
 * stretch behind each title. The brackets of the surrounding array play no part, so damage in one
 * place costs only the entries it touches. AchievementManager calls EntriesComplete on text that
 * parsed, and Read when the parse or that check fails.
 */
#include "achievements/AchievementRecordSalvage.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <regex>

#include "platform/core/Json.h"

namespace rg {

namespace {

// A JSON string literal, escapes included.
const std::regex kTitle(R"rx("title"\s*:\s*("(?:[^"\\]|\\.)*"))rx");

std::optional<bool> FlagIn(const std::string& part, const char* key) {
    // The value must be followed by a comma, a brace or the end of the part, so "truex" is not
    // taken for true.
    const std::regex re(std::string("\"") + key + R"rx("\s*:\s*(true|false)\s*(?:[,}]|$))rx");
    std::smatch m;
    if (!std::regex_search(part, m, re)) return std::nullopt;
    return m[1] == "true";
}

std::optional<std::int32_t> CountIn(const std::string& part) {
    // Unlike a flag, a number at the very end of the text is refused: 12 could be what is left of
    // 1234.
    static const std::regex re(R"rx("currentCount"\s*:\s*(-?[0-9]{1,10})\s*[,}])rx");
    std::smatch m;
    if (!std::regex_search(part, m, re)) return std::nullopt;
    // At most ten digits always fit a long long, so the conversion cannot overflow; 9999999999
    // gets through here and is turned away by the range test.
    const long long v = std::stoll(m[1]);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

}  // namespace

AchievementRecordSalvage::Result AchievementRecordSalvage::Read(const std::string& text) {
    Result out;
    int index = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kTitle); it != std::sregex_iterator();
         ++it, ++index) {
        const std::smatch& m = *it;
        // The entry's fields stand after its title, up to the end of its object or the next title.
        const auto from = static_cast<std::size_t>(m.position(0) + m.length(0));
        // The next title is a second limit, in case this entry lost its closing brace and would
        // otherwise borrow its neighbour's flags. A missing brace gives npos, the largest value,
        // so the minimum still picks the title. The extra character in the part keeps the brace
        // that CountIn needs.
        std::size_t to = text.find('}', from);
        const auto next = std::next(it);
        if (next != std::sregex_iterator()) to = std::min(to, static_cast<std::size_t>(next->position(0)));
        const std::string part = text.substr(from, to == std::string::npos ? std::string::npos : to - from + 1);

        // Parsing the literal by itself resolves its escapes and rejects broken ones.
        std::optional<nlohmann::ordered_json> title = Json::Parse(m[1].str());
        if (!title || !title->is_string()) {
            out.problems.push_back("entry " + std::to_string(index) + " has an unreadable title");
            continue;
        }
        const std::string name = title->get<std::string>();
        const std::optional<bool> rewarded = FlagIn(part, "isRewarded");
        if (!rewarded) {
            out.problems.push_back("entry " + std::to_string(index) + " (\"" + name +
                                   "\") left out: its rewarded flag is unreadable");
            continue;
        }
        const std::optional<bool> achieved = FlagIn(part, "isAchieved");
        const std::optional<std::int32_t> count = CountIn(part);
        AchievementSaveEntry entry;
        entry.title = name;
        entry.isRewarded = *rewarded;
        entry.isAchieved = achieved.value_or(*rewarded);
        // The count follows the achieved flag: if only the count is lost, an achieved but
        // unrewarded entry gets 1.
        entry.currentCount = count.value_or(entry.isAchieved ? 1 : 0);
        if (!achieved || !count)
            out.problems.push_back("entry " + std::to_string(index) + " (\"" + name + "\") partly read");
        out.entries.push_back(std::move(entry));
    }
    // Entries that were left out are counted in index as well, so 0 means that no title was found
    // at all.
    if (index == 0) out.problems.push_back("no entry could be read");
    return out;
}

// Tests that the keys are present, not what their values are. A record without an entries list
// passes as empty, while one whose entries is not an array fails and goes to the salvage.
bool AchievementRecordSalvage::EntriesComplete(const std::string& text) {
    std::optional<nlohmann::ordered_json> doc = Json::Parse(text);
    if (!doc || !doc->is_object()) return false;
    auto it = doc->find("entries");
    if (it == doc->end()) return true;
    if (!it->is_array()) return false;
    for (const auto& entry : *it) {
        if (!entry.is_object()) return false;
        for (const char* key : {"title", "isAchieved", "isRewarded", "currentCount"})
            if (!entry.contains(key)) return false;
    }
    return true;
}

}  // namespace rg
