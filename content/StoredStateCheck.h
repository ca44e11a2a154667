#pragma once

#include <optional>
#include <string>

namespace rg {

struct GameData;
class KeyValueStore;

// Checks the stored state against what the data can hold, once at start-up before any reader
// sees it, and mends what cannot be meant, with one logged line per key:
// - a value of another numeric kind is read as its value (the int 5000 under "_gold", the
//   float 3.0 or the text "3" under "_curLevel"), a text that holds no number of the key's
//   kind, a NaN, an infinity or negative gold is replaced by the key's default;
// - a level outside the levels goes to the highest unlocked level that exists;
// - every count and upgrade level is clamped to what its board or price table can hold.
// Keys of levels that do not exist, and keys the game does not know, are left alone.
class StoredStateCheck {
public:
    enum class Kind { Int, Float, String };

    static void Run(const GameData& data, KeyValueStore& store);

    // The kind the game reads a key as, told by its name (per-level keys of the levels 1 to
    // maxLevel); nothing for a key it reads by no value (a flag it only tests for, a key it
    // only writes, a key it does not know).
    static std::optional<Kind> ReadAs(const std::string& key, int maxLevel);
    // "an int", "a float" or "a string".
    static const char* KindName(Kind kind);
};

}  // namespace rg
