#pragma once

#include <string>

namespace rg {

// Names of the stored keys. Per-level keys begin with the level number in decimal digits.
namespace StoredKeys {

inline const std::string curLevel = "_curLevel";
inline const std::string unlockedLevel = "_unlockedLevel";
inline const std::string gold = "_gold";
inline const std::string totalGold = "_totalGold";
inline const std::string tutorial = "_tutorial";
// The options' switches (1 on, 0 off) and the flag of a player who went to rate the game.
inline const std::string soundVolume = "_soundVolume";
inline const std::string musicVolume = "_musicVolume";
inline const std::string vibration = "_vibration";
inline const std::string rateUs = "_rateUs";

// "{0}{1}": the level followed by a suffix ("3_income").
inline std::string PerLevel(int level, const std::string& suffix) { return std::to_string(level) + suffix; }

// The board of level L: its count on L, its entries on L + 1.
inline std::string ListCount(int level) { return std::to_string(level) + "_listCount"; }
inline std::string ObjectLevel(int level, int index) {
    return std::to_string(level + 1) + "_objectLevel" + std::to_string(index);
}
inline std::string Parent(int level, int index) { return std::to_string(level + 1) + "_parent" + std::to_string(index); }

}  // namespace StoredKeys
}  // namespace rg
