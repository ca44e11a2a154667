/*
 * Feeds the page's mouse, touch, wheel and keyboard events into an InputFeed. In a browser build
 * the static callbacks unpack an event and hand it to Mouse, Touch, Wheel or Key on the WebInput
 * passed as user data. Pointer positions are scaled to drawable pixels, offered to the
 * interceptor, and only then shifted to the playfield's column and fed. Keys are looked up by
 * KeyOf and offered to the key hook before the feed. Positions depend on the sizes and the
 * playfield's left edge, which the owner must keep up to date.
 */
#include "app/web/WebInput.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace rg {

// Digits, letters and function keys are computed as an offset from the first key of their run, so
// KeyCode must keep 0 to 9, A to Z and F1 to F12 consecutive. Other keys come from the table.
std::optional<KeyCode> WebInput::KeyOf(std::string_view code) {
    auto offset = [](KeyCode base, int n) { return static_cast<KeyCode>(static_cast<int>(base) + n); };
    auto suffixDigit = [&](std::string_view prefix) -> int {
        // Exactly one character may follow the prefix: "Numpad7" gives 7, while "NumpadEnter"
        // gives -1 and is left for the table.
        if (code.size() != prefix.size() + 1 || code.substr(0, prefix.size()) != prefix) return -1;
        const char c = code.back();
        return c >= '0' && c <= '9' ? c - '0' : -1;
    };
    if (int d = suffixDigit("Digit"); d >= 0) return offset(KeyCode::Alpha0, d);
    if (int d = suffixDigit("Numpad"); d >= 0) return offset(KeyCode::Alpha0, d);
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return offset(KeyCode::A, code[3] - 'A');
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        // A character that is no digit drives n far below zero, and later digits cannot bring it
        // back into range. "F12" gives 1, then 12, and so an offset of 11 from F1.
        for (char c : code.substr(1)) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : -100;
        if (n >= 1 && n <= 12) return offset(KeyCode::F1, n - 1);
    }
    static const std::pair<std::string_view, KeyCode> kNamed[] = {
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return},
        {"Escape", KeyCode::Escape},
        {"Space", KeyCode::Space},
        {"Delete", KeyCode::Delete},
        {"Minus", KeyCode::Minus},
        {"NumpadSubtract", KeyCode::Minus},
        {"Equal", KeyCode::Equals},
        {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},
        {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow},
        {"ShiftLeft", KeyCode::LeftShift},
        {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl},
        {"ControlRight", KeyCode::RightControl},
        {"AltLeft", KeyCode::LeftAlt},
        {"AltRight", KeyCode::RightAlt},
    };
    for (const auto& [name, key] : kNamed)
        if (code == name) return key;
    return std::nullopt;
}

void WebInput::Mouse(int button, double cssX, double cssY, bool down, bool up) {
    Vector2 pos = _scale.ToPixels(cssX, cssY);
    // Only button 0 is offered to the interceptor. It gets the position in the whole drawable,
    // because the column's offset is subtracted afterwards.
    if (button == 0 && _interceptor && _interceptor({pos, down, up})) return;
    pos.x -= static_cast<float>(_playfieldLeft);
    if (down || up)
        _feed.MouseButton(button, down, pos);
    else
        _feed.MouseMove(pos);
}

void WebInput::Touch(long id, double cssX, double cssY, bool down, bool up, bool canceled) {
    Vector2 pos = _scale.ToPixels(cssX, cssY);
    // The interceptor sees a cancelled touch as a release, so it is not left with a press that
    // never ends; the feed is told the difference.
    if (_interceptor && _interceptor({pos, down, up || canceled})) return;
    pos.x -= static_cast<float>(_playfieldLeft);
    const auto finger = static_cast<std::uint64_t>(id);
    if (down)
        _feed.FingerDown(finger, pos);
    else if (up || canceled)
        _feed.FingerUp(finger, pos, canceled);
    else
        _feed.FingerMove(finger, pos);
}

void WebInput::Wheel(double deltaX, double deltaY, int mode) {
    // The page counts a notch as about 100 pixels, or 3 lines; the game counts notches, up
    // and right positive.
    const double perNotch = mode == 0 ? 100 : mode == 1 ? 3 : 1;
    // The page's deltaY grows downwards, hence the minus: 100 pixels down in mode 0 become -1
    // notch.
    _feed.Wheel({static_cast<float>(deltaX / perNotch), static_cast<float>(-deltaY / perNotch)});
}

bool WebInput::Key(std::string_view code, bool down, bool repeat) {
    const auto key = KeyOf(code);
    if (!key) return false;
    // The hook also sees repeats, while the feed gets only the first press. A known key counts as
    // handled either way.
    if (_keyHook && _keyHook(*key, down)) return true;
    if (!repeat) _feed.Key(*key, down);
    return true;
}

#ifdef __EMSCRIPTEN__
namespace {
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    // The page numbers the buttons left 0, middle 1, right 2; here right becomes 1 and middle 2.
    // Further buttons are left to the page.
    const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
    if (button < 0) return EM_FALSE;
    static_cast<WebInput*>(self)->Mouse(button, e->targetX, e->targetY, type == EMSCRIPTEN_EVENT_MOUSEDOWN,
                                        type == EMSCRIPTEN_EVENT_MOUSEUP);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not change. Without this test, a second finger
        // landing would press the first one again.
        if (!t.isChanged) continue;
        static_cast<WebInput*>(self)->Touch(t.identifier, t.targetX, t.targetY, type == EMSCRIPTEN_EVENT_TOUCHSTART,
                                            type == EMSCRIPTEN_EVENT_TOUCHEND, type == EMSCRIPTEN_EVENT_TOUCHCANCEL);
    }
    return EM_TRUE;  // no scroll, zoom or emulated mouse events after a touch
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
    static_cast<WebInput*>(self)->Wheel(e->deltaX, e->deltaY, static_cast<int>(e->deltaMode));
    return EM_TRUE;  // the page does not scroll
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    return static_cast<WebInput*>(self)->Key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat) ? EM_TRUE : EM_FALSE;
}
}  // namespace

#endif

void WebInput::Install(const char* canvas, Interceptor interceptor, KeyHook keyHook) {
    // The callbacks keep a bare pointer to this object, so it must outlive them.
    _interceptor = std::move(interceptor);
    _keyHook = std::move(keyHook);
#ifdef __EMSCRIPTEN__
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, OnWheel);
    // Keys are taken from the window because a canvas gets key events only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
#else
    (void)canvas;  // no page to listen to: tests call Mouse, Touch, Key and Wheel directly
#endif
}

}  // namespace rg
