#include "content/StoredStateCheck.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>

#include "content/GameData.h"
#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace rg {

namespace {

using Kind = StoredStateCheck::Kind;

// What a known key may hold. Ints outside min..max are clamped; floats outside (or not
// finite) go back to the default.
struct Rule {
    Kind kind = Kind::Int;
    double min = std::numeric_limits<int>::min();
    double max = std::numeric_limits<int>::max();
    std::string range;  // what min..max stand for, in messages
};

Rule Ints(int min, int max, std::string range) {
    return {Kind::Int, static_cast<double>(min), static_cast<double>(max), std::move(range)};
}

std::string Text(double v) {
    std::ostringstream o;
    o.precision(17);
    o << v;
    return o.str();
}

std::string Describe(const StoreValue& v) {
    if (const int* i = std::get_if<int>(&v)) return "the int " + std::to_string(*i);
    if (const double* d = std::get_if<double>(&v)) return "the float " + Text(*d);
    const std::string& s = std::get<std::string>(v);
    return "the string \"" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "\"";
}

// A whole text as a number ("3", "2.5e3"; no spaces around it).
std::optional<double> Parse(const std::string& s) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE) return std::nullopt;
    return v;
}

// The value as the kind, when it means one.
std::optional<StoreValue> Convert(const StoreValue& v, Kind kind) {
    if (kind == Kind::String) {
        if (const int* i = std::get_if<int>(&v)) return StoreValue(std::to_string(*i));
        if (const double* d = std::get_if<double>(&v)) return StoreValue(Text(*d));
        return v;
    }
    double number = 0;
    if (const int* i = std::get_if<int>(&v))
        number = *i;
    else if (const double* d = std::get_if<double>(&v))
        number = *d;
    else if (auto parsed = Parse(std::get<std::string>(v)))
        number = *parsed;
    else
        return std::nullopt;
    if (kind == Kind::Float) return StoreValue(number);
    const bool whole = std::isfinite(number) && std::trunc(number) == number &&
                       number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    if (!whole) return std::nullopt;
    return StoreValue(static_cast<int>(number));
}

int LastStep(const std::vector<double>& table) {
    return std::max(0, static_cast<int>(table.size()) - 1);
}

// The largest step any level's price table allows, for the upgrades shared by every level
// (each level's reader stops at the end of its own table).
int LastStep(const GameData& data, std::vector<double> PriceTables::*table) {
    int last = 0;
    for (const LevelData& level : data.levels) last = std::max(last, LastStep(level.prices.*table));
    return last;
}

// The level a per-level key names ("12_income" with the suffix "_income": 12), when it is
// written as the game composes it.
std::optional<int> LevelOf(const std::string& key, const std::string& suffix) {
    std::size_t digits = 0;
    while (digits < key.size() && digits < 4 && std::isdigit(static_cast<unsigned char>(key[digits]))) ++digits;
    if (digits == 0 || key.compare(digits, std::string::npos, suffix) != 0) return std::nullopt;
    const int level = std::stoi(key.substr(0, digits));
    if (std::to_string(level).size() != digits) return std::nullopt;
    return level;
}

// The level of a board entry key ("4_objectLevel2": the board of level 3), or nothing.
std::optional<int> BoardOf(const std::string& key, const std::string& part) {
    const std::size_t at = key.find(part);
    if (at == std::string::npos || at + part.size() == key.size()) return std::nullopt;
    const std::string index = key.substr(at + part.size());
    if (index.size() > 6 ||
        !std::all_of(index.begin(), index.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
        std::to_string(std::stoi(index)) != index)
        return std::nullopt;
    auto level = LevelOf(key.substr(0, at + part.size()), part);
    if (!level) return std::nullopt;
    return *level - 1;
}

// How far the stored entries of a level's board reach: one past the last entry the store
// holds, at most `most` (the board restores each entry the count names and reports each one
// it cannot, so a count beyond them would report every missing one).
int StoredEntries(const KeyValueStore& store, int level, int most) {
    int reach = 0;
    for (int i = 0; i < most; ++i)
        if (store.HasKey(StoredKeys::ObjectLevel(level, i)) && store.HasKey(StoredKeys::Parent(level, i)))
            reach = i + 1;
    return reach;
}

// The per-level suffixes of the upgrade levels, with their price tables.
const struct {
    const char* suffix;
    std::vector<double> PriceTables::*table;
} kPerLevelSteps[] = {
    {"_spawnLevel", &PriceTables::shape}, {"_addBall", &PriceTables::ball}, {"_income", &PriceTables::income}};
// The upgrades shared by every level, with their price tables.
const struct {
    const char* key;
    std::vector<double> PriceTables::*table;
} kInheritedSteps[] = {{"_inheritIncome", &PriceTables::inheritIncome},
                       {"_ballSpeedUpgrade", &PriceTables::ballSpeed},
                       {"_tapSpeed", &PriceTables::tapSpeed},
                       {"_offlineProgress", &PriceTables::offline}};

std::optional<Rule> RuleFor(const GameData& data, const KeyValueStore& store, const std::string& key) {
    const auto kind = StoredStateCheck::ReadAs(key, data.maxLevel);
    if (!kind) return std::nullopt;
    if (key == StoredKeys::gold || key == StoredKeys::totalGold)
        return Rule{Kind::Float, 0, std::numeric_limits<double>::max(), "a finite amount of 0 or more"};
    if (key == StoredKeys::unlockedLevel)
        return Ints(1, data.maxLevel + 1, "the levels, one more once the last is bought");
    if (key == StoredKeys::soundVolume || key == StoredKeys::musicVolume || key == StoredKeys::vibration)
        return Ints(0, 1, "off or on");
    for (const auto& u : kInheritedSteps)
        if (key == u.key) return Ints(0, LastStep(data, u.table), "the steps of its price table");

    const auto level = [&](std::optional<int> l) -> const LevelData* {
        return l && *l >= 1 && *l <= static_cast<int>(data.levels.size()) ? &data.levels[static_cast<std::size_t>(*l - 1)]
                                                                         : nullptr;
    };
    if (const auto n = LevelOf(key, "_listCount"); const LevelData* l = level(n))
        return Ints(0, StoredEntries(store, *n, l->board.columns * l->board.rows),
                    "the entries stored, at most the sockets of the board");
    for (const auto& u : kPerLevelSteps)
        if (const LevelData* l = level(LevelOf(key, u.suffix)))
            return Ints(0, LastStep(l->prices.*u.table), "the steps of its price table");
    return Rule{*kind, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), ""};
}

}  // namespace

std::optional<StoredStateCheck::Kind> StoredStateCheck::ReadAs(const std::string& key, int maxLevel) {
    if (key == StoredKeys::gold || key == StoredKeys::totalGold) return Kind::Float;
    if (key == StoredKeys::curLevel || key == StoredKeys::unlockedLevel || key == StoredKeys::soundVolume ||
        key == StoredKeys::musicVolume || key == StoredKeys::vibration)
        return Kind::Int;
    for (const auto& u : kInheritedSteps)
        if (key == u.key) return Kind::Int;
    if (key == "LAST_LOGIN" || key == "AchievementSaveData" || key == "AchievementSaveData_damaged")
        return Kind::String;
    const auto ofALevel = [&](std::optional<int> l) { return l && *l >= 1 && *l <= maxLevel; };
    if (ofALevel(LevelOf(key, "_listCount"))) return Kind::Int;
    for (const auto& u : kPerLevelSteps)
        if (ofALevel(LevelOf(key, u.suffix))) return Kind::Int;
    if (ofALevel(BoardOf(key, "_objectLevel"))) return Kind::Int;
    if (ofALevel(BoardOf(key, "_parent"))) return Kind::String;
    return std::nullopt;
}

const char* StoredStateCheck::KindName(Kind kind) {
    return kind == Kind::Int ? "an int" : kind == Kind::Float ? "a float" : "a string";
}

namespace {

// Mends one key by its rule; returns the line that says what was done, or "" when the value
// is good as it is. An int out of range goes to repairTo when given, else to the nearest end.
std::string Mend(KeyValueStore& store, const std::string& key, const StoreValue& value, const Rule& rule,
                 std::optional<int> repairTo = std::nullopt) {
    const std::string held = "store: '" + key + "' held " + Describe(value);
    const auto converted = Convert(value, rule.kind);
    if (!converted) {
        store.DeleteKey(key);
        return held + ", which is not " + StoredStateCheck::KindName(rule.kind) + "; reset to its default";
    }
    if (const double* d = std::get_if<double>(&*converted);
        d && (!std::isfinite(*d) || *d < rule.min || *d > rule.max)) {
        store.DeleteKey(key);
        return held + ", which is not " + rule.range + "; reset to its default";
    }
    if (const int* i = std::get_if<int>(&*converted); i && (*i < rule.min || *i > rule.max)) {
        const int mended = repairTo ? *repairTo : static_cast<int>(std::clamp<double>(*i, rule.min, rule.max));
        store.SetInt(key, mended);
        return held + ", outside " + Text(rule.min) + " to " + Text(rule.max) + " (" + rule.range + "); set to " +
               std::to_string(mended);
    }
    if (converted->index() == value.index()) return "";
    if (const int* i = std::get_if<int>(&*converted))
        store.SetInt(key, *i);
    else if (const double* d = std::get_if<double>(&*converted))
        store.SetFloat(key, *d);
    else
        store.SetString(key, std::get<std::string>(*converted));
    return held + "; read as " + Describe(*converted);
}

}  // namespace

void StoredStateCheck::Run(const GameData& data, KeyValueStore& store) {
    for (const auto& [key, value] : store.Entries()) {
        if (key == StoredKeys::curLevel) continue;  // once the unlocked level is known
        if (auto rule = RuleFor(data, store, key))
            if (std::string line = Mend(store, key, value, *rule); !line.empty()) Log::Error(line);
    }
    // 0 is what stepping back from level 1 leaves; the start-up scene reads it as level 1.
    for (const auto& [key, value] : store.Entries()) {
        if (key != StoredKeys::curLevel) continue;
        const int unlocked = std::clamp(store.GetInt(StoredKeys::unlockedLevel, 1), 1, data.maxLevel);
        if (std::string line = Mend(store, key, value, Ints(0, data.maxLevel, "the levels"), unlocked); !line.empty())
            Log::Error(line);
    }
}

}  // namespace rg
