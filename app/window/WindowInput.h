#pragma once

#include <SDL_events.h>

#include <optional>

#include "app/window/InputFeed.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace rg {

// Turns SDL's mouse (wheel included), touch and key events into the engine's Input feed. Positions become
// pixels of the playfield (the part of the drawable the game is drawn in) with the origin at
// its lower left. SDL's mouse events made up from touches are dropped, so that a touch is
// handled once.
class WindowInput {
public:
    // What a pointer event does, in drawable pixels.
    struct Pointer {
        Vector2 position;
        bool down = false, up = false, moved = false;
    };

    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
        _scale.SetSizes(windowWidth, windowHeight, drawableWidth, drawableHeight);
    }
    // Where the playfield begins in the drawable, in pixels from its left edge.
    void SetPlayfieldLeft(int x) { _playfieldLeft = x; }

    // The pointer part of a mouse or finger event in drawable pixels (nullopt for other events
    // and for mouse events that SDL made from touches), without feeding anything.
    std::optional<Pointer> PointerOf(const SDL_Event& e) const;
    // Feeds a mouse or finger event to Input; false when the event is not one.
    bool FeedPointer(const SDL_Event& e);
    // Feeds a key event to Input (key repeats are dropped); false when it is not a known key.
    bool FeedKey(const SDL_Event& e);
    // Lets go of every button, finger and key that the game believes held (focus lost, an
    // advertisement covers the game).
    void ReleaseAll();

    static std::optional<KeyCode> KeyOf(SDL_Keycode key);

private:
    Vector2 ToPlayfield(Vector2 drawable) const {
        return {drawable.x - static_cast<float>(_playfieldLeft), drawable.y};
    }

    PointScale _scale;
    int _playfieldLeft = 0;
    InputFeed _feed;
};

}  // namespace rg
