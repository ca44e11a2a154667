#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "app/window/InputFeed.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace rg {

// Turns the page's mouse, touch and key events (on the game's canvas) into the engine's
// Input feed, in drawable pixels with the origin at the lower left. Touches are the page's
// default-free: no scroll, zoom or emulated mouse events follow them.
class WebInput {
public:
    // A pointer press, move or release, in drawable pixels.
    struct Pointer {
        Vector2 position;
        bool down = false, up = false;
    };
    // Sees every pointer event first; true keeps it from the game (an advertisement on screen).
    using Interceptor = std::function<bool(const Pointer&)>;
    using KeyHook = std::function<bool(KeyCode, bool down)>;

    // Registers the callbacks on the canvas (a CSS selector such as "#canvas") and the window.
    void Install(const char* canvas, Interceptor interceptor, KeyHook keyHook);
    // The canvas's size in CSS pixels and in drawable pixels.
    void SetSizes(double cssWidth, double cssHeight, int drawableWidth, int drawableHeight) {
        _scale.SetSizes(cssWidth, cssHeight, drawableWidth, drawableHeight);
    }
    // Where the game's playfield column starts in the drawable: its pointer positions are
    // the column's.
    void SetPlayfieldLeft(int x) { _playfieldLeft = x; }
    void ReleaseAll() { _feed.ReleaseAll(); }

    // The game's key for a KeyboardEvent.code ("KeyA", "Digit1", "Escape" ...).
    static std::optional<KeyCode> KeyOf(std::string_view code);

    // The callbacks' work, callable without a page (tests of the mapping run on the desktop).
    void Mouse(int button, double cssX, double cssY, bool down, bool up);
    void Touch(long id, double cssX, double cssY, bool down, bool up, bool canceled);
    bool Key(std::string_view code, bool down, bool repeat);
    // A wheel's deltas as the page gives them, in its delta mode (0 pixels, 1 lines, 2 pages).
    void Wheel(double deltaX, double deltaY, int mode);

private:
    PointScale _scale;
    int _playfieldLeft = 0;
    InputFeed _feed;
    Interceptor _interceptor;
    KeyHook _keyHook;
};

}  // namespace rg
