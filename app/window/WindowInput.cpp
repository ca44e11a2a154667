/*
 * Translates SDL mouse, touch and keyboard events into calls on the shared input feed. A pointer
 * event takes one of two paths: PointerOf only describes it in drawable pixels and changes
 * nothing, while FeedPointer shifts the position into the playfield and passes it on. Keys go
 * through FeedKey, which relies on KeyOf for the mapping. Both paths depend on the sizes and the
 * playfield's left edge having been set beforehand, since positions are converted as the event
 * arrives.
 */
#include "app/window/WindowInput.h"

#include <SDL_touch.h>

namespace rg {

std::optional<WindowInput::Pointer> WindowInput::PointerOf(const SDL_Event& e) const {
    Pointer p;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            p.position = _scale.ToPixels(e.motion.x, e.motion.y);
            p.moved = true;
            return p;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button counts as a pointer here, whereas FeedPointer also takes the
            // right and middle ones.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            p.position = _scale.ToPixels(e.button.x, e.button.y);
            p.down = e.type == SDL_MOUSEBUTTONDOWN;
            p.up = !p.down;
            return p;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            p.position = _scale.FromNormalized(e.tfinger.x, e.tfinger.y);
            p.down = e.type == SDL_FINGERDOWN;
            p.up = e.type == SDL_FINGERUP;
            p.moved = e.type == SDL_FINGERMOTION;
            return p;
        default:
            return std::nullopt;
    }
}

// Positions are not clamped to the playfield: with its left edge at 200, a point at drawable x 150
// is fed as x -50.
bool WindowInput::FeedPointer(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            _feed.MouseMove(ToPlayfield(_scale.ToPixels(e.motion.x, e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            // Buttons become 0 left, 1 right, 2 middle; others give -1 and are reported as not
            // handled.
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button < 0) return false;
            _feed.MouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                              ToPlayfield(_scale.ToPixels(e.button.x, e.button.y)));
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // With a flipped wheel SDL reports the opposite sign, so a preciseY of 1.5 is fed as
            // -1.5.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            _feed.Wheel(Vector2{e.wheel.preciseX, e.wheel.preciseY} * flip);
            return true;
        }
        // A touch keeps the same id from down to up, which ties its events together. The
        // arithmetic is unsigned, so a large device id wraps harmlessly: device 1 with finger 2
        // gives 1000003 ^ 2 = 1000001.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One id for the device and the finger on it.
            const std::uint64_t finger = static_cast<std::uint64_t>(e.tfinger.touchId) * 1000003u ^
                                         static_cast<std::uint64_t>(e.tfinger.fingerId);
            const Vector2 pos = ToPlayfield(_scale.FromNormalized(e.tfinger.x, e.tfinger.y));
            if (e.type == SDL_FINGERDOWN)
                _feed.FingerDown(finger, pos);
            else if (e.type == SDL_FINGERUP)
                _feed.FingerUp(finger, pos);
            else
                _feed.FingerMove(finger, pos);
            return true;
        }
        default:
            return false;
    }
}

bool WindowInput::FeedKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    // Repeats are answered before the lookup, so they return true even for a key that KeyOf does
    // not map.
    if (e.key.repeat) return true;
    auto key = KeyOf(e.key.keysym.sym);
    if (!key) return false;
    _feed.Key(*key, e.type == SDL_KEYDOWN);
    return true;
}

void WindowInput::ReleaseAll() {
    _feed.ReleaseAll();
}

// Works on keycodes, which follow the keyboard layout and not the physical key position. The
// ranges are mapped by their distance from the first key, so they need both enums to number these
// keys consecutively and in the same order.
std::optional<KeyCode> WindowInput::KeyOf(SDL_Keycode k) {
    auto offset = [](KeyCode base, int n) { return static_cast<KeyCode>(static_cast<int>(base) + n); };
    if (k >= SDLK_0 && k <= SDLK_9) return offset(KeyCode::Alpha0, k - SDLK_0);
    // SDL numbers the keypad from 1 to 9 with 0 after them, so 0 needs its own line. Keypad 3 is 2
    // past SDLK_KP_1 and becomes Alpha1 + 2, the same code as the 3 in the top row.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return offset(KeyCode::Alpha1, k - SDLK_KP_1);
    if (k == SDLK_KP_0) return KeyCode::Alpha0;
    if (k >= SDLK_a && k <= SDLK_z) return offset(KeyCode::A, k - SDLK_a);
    if (k >= SDLK_F1 && k <= SDLK_F12) return offset(KeyCode::F1, k - SDLK_F1);
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return std::nullopt;
    }
}

}  // namespace rg
