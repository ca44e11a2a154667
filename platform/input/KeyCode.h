#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rg {

// Keyboard keys the game and its desktop aids know about.
enum class KeyCode {
    None,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    Minus,
    Equals,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Count  // number of key codes, not a key
};

// The key's name as scripts write it: "Alpha1", "Space", "F11", "V".
std::string KeyCodeName(KeyCode key);
// The key of a name, case-insensitive; also accepts a single digit or letter ("1", "v").
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace rg
