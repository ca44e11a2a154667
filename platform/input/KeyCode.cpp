/*
 * Maps key codes to names and names back to codes through one table indexed by the enum value.
 * Single digits and letters skip the table and are computed from Alpha0 and A. Longer names are
 * searched for in the table, ignoring case.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace rg {

namespace {
// Entries must stand in the enum's order, so a key added to KeyCode needs its name at the same
// index here. A table that is one name short still compiles and leaves a null pointer at the end.
constexpr std::array<const char*, static_cast<std::size_t>(KeyCode::Count)> kNames = {
    "None",       "Backspace", "Tab",        "Return",      "Escape",
    "Space",      "Delete",    "Minus",      "Equals",      "Alpha0",
    "Alpha1",     "Alpha2",    "Alpha3",     "Alpha4",      "Alpha5",
    "Alpha6",     "Alpha7",    "Alpha8",     "Alpha9",      "A",
    "B",          "C",         "D",          "E",           "F",
    "G",          "H",         "I",          "J",           "K",
    "L",          "M",         "N",          "O",           "P",
    "Q",          "R",         "S",          "T",           "U",
    "V",          "W",         "X",          "Y",           "Z",
    "F1",         "F2",        "F3",         "F4",          "F5",
    "F6",         "F7",        "F8",         "F9",          "F10",
    "F11",        "F12",       "UpArrow",    "DownArrow",   "LeftArrow",
    "RightArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::string KeyCodeName(KeyCode key) {
    auto i = static_cast<std::size_t>(key);
    // A negative value wraps to a huge index in the cast, so it gives "None" as well.
    return i < kNames.size() ? kNames[i] : "None";
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        // Relies on Alpha0 to Alpha9, and A to Z below, being consecutive in the enum: Alpha0 is
        // 9, so "3" gives 12, which is Alpha3.
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    }
    // Starts at 1, so the name "None" yields no key.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (EqualsIgnoreCase(name, kNames[i])) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace rg
