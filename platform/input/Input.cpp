/*
 * Turns a queue of fed pointer, wheel, touch and key events into per-frame input state. The Feed
 * calls only append to the queue; at frame start BeginFrame clears the last frame's transitions
 * and passes events to Apply in order until one is refused. Apply writes the state that the query
 * methods read. Everything sits in one shared State, including the finger that currently drives
 * button 0, so touches and mouse clicks reach callers through the same button queries.
 */
#include "platform/input/Input.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace rg {

namespace {
// Applies the queued input at the start of each engine frame.
class InputFrameSystem final : public EngineSystem {
public:
    void FrameStart() override { Input::BeginFrame(); }
};

bool IsOver(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}
}  // namespace

Input::State& Input::S() {
    static State state;
    return state;
}

void Input::Install() {
    // The static object keeps the pointer given to the engine valid after this call; repeated
    // calls pass the same pointer.
    static InputFrameSystem system;
    Engine::Get().AddSystem(&system);
}

// Clears the queue and held buttons and keys as well, but does not take the frame system out of
// the engine.
void Input::Reset() {
    S() = State{};
}

std::size_t Input::queuedEventCount() {
    return S().queue.size();
}

// Callers put this before && so that a bad index is logged and never reaches the state arrays.
bool Input::ValidButton(int button, const char* caller) {
    if (button >= 0 && button < kButtons) return true;
    Log::Error(std::string("Input.") + caller + ": there is no mouse button " + std::to_string(button) +
               " (0 primary, 1 right, 2 middle).");
    return false;
}

bool Input::ValidKey(KeyCode key, const char* caller) {
    int k = static_cast<int>(key);
    // Zero is KeyCode::None, which is refused like Count and anything beyond it.
    if (k > 0 && k < kKeys) return true;
    Log::Error(std::string("Input.") + caller + ": " + std::to_string(k) + " is not a key.");
    return false;
}

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button, "GetMouseButtonDown") && S().down[button];
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button, "GetMouseButton") && S().held[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button, "GetMouseButtonUp") && S().up[button];
}
bool Input::pointerCanceled() {
    return S().pointerCanceled;
}
Vector3 Input::mousePosition() {
    return {S().pointer.x, S().pointer.y, 0};
}
Vector2 Input::mouseScrollDelta() {
    return S().wheel;
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range; there are " +
                   std::to_string(touchCount()) + " touches.");
        // The default touch has finger id -1 and phase Canceled, so it does not look like a finger
        // that is down.
        return Touch{};
    }
    return S().touches[static_cast<std::size_t>(index)].touch;
}

bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key, "GetKeyDown") && S().keyDown[static_cast<int>(key)];
}
bool Input::GetKey(KeyCode key) {
    return ValidKey(key, "GetKey") && S().keyHeld[static_cast<int>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key, "GetKeyUp") && S().keyUp[static_cast<int>(key)];
}

// Mouse buttons count too, and so does a first finger's touch, because it presses button 0.
bool Input::anyKeyDown() {
    for (bool d : S().keyDown)
        if (d) return true;
    for (bool d : S().down)
        if (d) return true;
    return false;
}

void Input::FeedMouseMove(Vector2 position) {
    Install();
    S().queue.push_back({Event::Kind::MouseMove, 0, false, TouchPhase::Began, position});
}

void Input::FeedMouseButton(int button, bool down, Vector2 position) {
    if (!ValidButton(button, "FeedMouseButton")) return;
    Install();
    S().queue.push_back({Event::Kind::MouseButton, button, down, TouchPhase::Began, position});
}

void Input::FeedMouseWheel(Vector2 delta) {
    Install();
    // The position field carries the wheel delta for this kind of event.
    S().queue.push_back({Event::Kind::MouseWheel, 0, false, TouchPhase::Began, delta});
}

void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Install();
    S().queue.push_back({Event::Kind::Touch, fingerId, false, phase, position});
}

void Input::FeedKey(KeyCode key, bool down) {
    if (!ValidKey(key, "FeedKey")) return;
    Install();
    S().queue.push_back({Event::Kind::Key, static_cast<int>(key), down, TouchPhase::Began, {}});
}

// Held buttons and keys survive; only the one-frame flags are cleared before events are applied. A
// refused event stays at the front of the queue, so order is kept. If button 0 is up and press,
// release, press are queued together, they take three frames, one change in each.
void Input::BeginFrame() {
    State& s = S();
    for (int b = 0; b < kButtons; ++b) s.down[b] = s.up[b] = s.buttonChanged[b] = false;
    for (int k = 0; k < kKeys; ++k) s.keyDown[k] = s.keyUp[k] = false;
    s.pointerCanceled = false;
    s.wheel = {};
    // Finished touches stay visible for the frame they ended in. They must go before the loop
    // below, which would otherwise turn them into stationary fingers.
    std::erase_if(s.touches, [](const TouchState& t) { return IsOver(t.touch.phase); });
    for (TouchState& t : s.touches) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {};
        t.changedThisFrame = false;
    }
    while (!s.queue.empty() && Apply(s.queue.front())) s.queue.pop_front();
}

// The result points into the touches vector, so it holds only until a touch is added or erased.
Input::TouchState* Input::FindTouch(int fingerId) {
    for (TouchState& t : S().touches)
        if (t.touch.fingerId == fingerId) return &t;
    return nullptr;
}

// Returns false, with nothing changed, when the button already changed in this frame. A repeat of
// the current state is accepted even then, since it hides no transition.
bool Input::SetButton(int b, bool down, Vector2 position) {
    State& s = S();
    if (s.held[b] == down) {  // already in that state: a repeat, nothing changes
        s.pointer = position;
        return true;
    }
    if (s.buttonChanged[b]) return false;
    s.held[b] = down;
    (down ? s.down : s.up)[b] = true;
    s.buttonChanged[b] = true;
    s.pointer = position;
    return true;
}

// A refused event is applied again from the start next frame, so every path that returns false
// must do so before it changes any state.
bool Input::Apply(const Event& e) {
    State& s = S();
    switch (e.kind) {
        case Event::Kind::MouseMove:
            if (s.primaryFinger < 0) s.pointer = e.position;
            return true;
        case Event::Kind::MouseButton:
            if (e.code == 0 && s.primaryFinger >= 0) return true;  // the finger owns the pointer
            return SetButton(e.code, e.down, e.position);
        case Event::Kind::MouseWheel:  // turns add up within a frame
            s.wheel = s.wheel + e.position;
            return true;
        case Event::Kind::Key: {
            int k = e.code;
            if (s.keyHeld[k] == e.down) return true;
            // Either flag means this key already changed in this frame; a second change would show
            // it as pressed and released at once.
            if (s.keyDown[k] || s.keyUp[k]) return false;
            s.keyHeld[k] = e.down;
            (e.down ? s.keyDown : s.keyUp)[k] = true;
            return true;
        }
        case Event::Kind::Touch:
            break;
    }

    TouchState* t = FindTouch(e.code);
    TouchPhase phase = e.phase;
    if (phase == TouchPhase::Stationary) phase = TouchPhase::Moved;
    // Treating it as a move keeps a single entry per finger id.
    if (phase == TouchPhase::Began && t && !IsOver(t->touch.phase)) phase = TouchPhase::Moved;  // a repeat

    if (phase == TouchPhase::Began) {
        if (t) return false;  // the same finger lifted in this frame: begin again next frame
        // A finger that goes down while another drives the pointer never takes over. If fingers 5
        // and 6 go down in that order and 5 lifts, 6 stays a plain touch and the next new finger
        // becomes primary.
        bool primary = s.primaryFinger < 0 && !s.held[0];
        if (primary) {
            // Button 0 was released earlier in this frame. Waiting here also means the SetButton
            // call below cannot refuse, so its result is not checked.
            if (s.buttonChanged[0]) return false;
            SetButton(0, true, e.position);
            s.primaryFinger = e.code;
        }
        s.touches.push_back({{e.code, e.position, {}, TouchPhase::Began}, true});
        return true;
    }
    if (!t || IsOver(t->touch.phase)) return true;  // no such finger down: nothing to move or lift
    if (phase == TouchPhase::Moved) {
        // Moves within a frame add up against the last stored position: from x 10 to 13 and then
        // 17 gives 3 + 4 = 7.
        t->touch.deltaPosition = t->touch.deltaPosition + (e.position - t->touch.position);
        t->touch.position = e.position;
        // A finger that began in this frame keeps that phase, so callers do not miss it; the
        // movement shows only in the delta.
        if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
        if (s.primaryFinger == e.code) s.pointer = e.position;
        return true;
    }
    // Ended or Canceled.
    if (t->changedThisFrame) return false;  // began in this frame: lift it next frame
    if (s.primaryFinger == e.code) {
        if (s.buttonChanged[0]) return false;
        SetButton(0, false, e.position);
        s.primaryFinger = -1;
        // A canceled primary touch still sets the button's up flag, so callers need this one to
        // tell it from a normal release.
        s.pointerCanceled = phase == TouchPhase::Canceled;
    }
    t->touch.deltaPosition = t->touch.deltaPosition + (e.position - t->touch.position);
    t->touch.position = e.position;
    t->touch.phase = phase;
    // The entry remains in the list until the next BeginFrame erases it; a new touch with the same
    // finger id waits until then.
    t->changedThisFrame = true;
    return true;
}

}  // namespace rg
