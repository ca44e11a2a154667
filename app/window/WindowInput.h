#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace rg {

// Turns SDL's mouse, touch and key events into the engine's Input feed. Positions become
// drawable pixels with the origin at the lower left. SDL's mouse events made up from touches
// are dropped, so that a touch is handled once.
class WindowInput {
public:
    // What a pointer event does, in drawable pixels.
    struct Pointer {
        Vector2 position;
        bool down = false, up = false, moved = false;
    };

    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // The pointer part of a mouse or finger event (nullopt for other events and for mouse
    // events that SDL made from touches), without feeding anything.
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
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromNormalized(float x, float y) const;
    int FingerSlot(SDL_TouchID touch, SDL_FingerID finger, bool create);

    int _windowW = 1, _windowH = 1, _drawW = 1, _drawH = 1;
    Vector2 _lastPointer;
    std::set<int> _heldButtons;
    std::set<KeyCode> _heldKeys;
    // Finger ids handed to the engine: small numbers, reused once a finger lifts.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> _fingers;
    std::map<int, Vector2> _fingerPositions;
};

}  // namespace rg
