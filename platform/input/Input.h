#pragma once

#include <deque>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace rg {

// The input of the current frame: the pointer buttons, the touches and the keys.
//
// The front end or an automation script feeds events (Feed...); they queue up and are applied
// at the start of the next frame (Engine::Step's frame start), so that "this frame" answers
// (GetMouseButtonDown, GetKeyDown, a touch's Began) hold for exactly one frame. Every change
// is seen for at least one frame: when a frame's queue holds a second change of the same
// button, key or finger (a press and its release), that change and all later events wait
// for the next frame.
//
// The first finger that touches while the primary button is up also drives the primary
// pointer (button 0 and mousePosition). While it is down, mouse events for button 0 and
// mouse moves are dropped, so a touch that the system also reports as a mouse click is
// handled once. Mouse clicks do not make touches.
class Input {
public:
    // Button 0 is the primary pointer (left button or first finger), 1 right, 2 middle.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // The primary button's release in this frame was a canceled touch (no click then).
    static bool pointerCanceled();
    // The pointer position in pixels (z is 0).
    static Vector3 mousePosition();
    // The mouse wheel's turn in this frame, in notches (y > 0 away from the user, x > 0 to the
    // right); the sum of the frame's wheel events.
    static Vector2 mouseScrollDelta();

    static int touchCount();
    // The i-th touch of this frame, in the order the fingers went down.
    static Touch GetTouch(int index);

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();

    // Feeding. Positions are in pixels, origin lower left.
    static void FeedMouseMove(Vector2 position);
    static void FeedMouseButton(int button, bool down, Vector2 position);
    // A turn of the wheel, in notches.
    static void FeedMouseWheel(Vector2 delta);
    // phase Began, Moved, Ended or Canceled (Stationary is what a finger without events gets).
    static void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void FeedKey(KeyCode key, bool down);

    // Applies the queued events as the input of a new frame. The engine's frame start calls it
    // once the input is installed; tests without an engine may call it directly.
    static void BeginFrame();
    // Hooks the input into the engine's frame start (done by every Feed call).
    static void Install();
    // Forgets every state and queued event (between tests).
    static void Reset();
    // Events waiting for a later frame.
    static std::size_t queuedEventCount();

private:
    struct Event {
        enum class Kind { MouseMove, MouseButton, MouseWheel, Touch, Key } kind;
        int code = 0;  // button, finger id or key
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
        Vector2 position;
    };
    struct TouchState {
        Touch touch;
        bool changedThisFrame = false;  // began, ended or was canceled in this frame
    };
    static constexpr int kButtons = 3;
    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    // Applies one event; false when it must wait for the next frame.
    static bool Apply(const Event& e);
    static bool SetButton(int button, bool down, Vector2 position);
    static bool ValidButton(int button, const char* caller);
    static bool ValidKey(KeyCode key, const char* caller);
    static TouchState* FindTouch(int fingerId);

    struct State {
        bool held[kButtons] = {};
        bool down[kButtons] = {};
        bool up[kButtons] = {};
        bool buttonChanged[kButtons] = {};
        Vector2 pointer;
        Vector2 wheel;
        bool pointerCanceled = false;
        bool keyHeld[kKeys] = {};
        bool keyDown[kKeys] = {};
        bool keyUp[kKeys] = {};
        std::vector<TouchState> touches;
        int primaryFinger = -1;  // the finger that drives button 0, or -1
        std::deque<Event> queue;
    };
    static State& S();
};

}  // namespace rg
