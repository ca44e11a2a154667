#pragma once

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace rg {

class Button;

// The bot's hand on the screen: real clicks and drags of the primary pointer, fed to the input
// one frame at a time, so that the game's own hit tests (the event system for buttons, the
// pointer ray for shapes) decide what they reach.
//
// A click is a press at the button's centre and its release one frame later. A drag is a
// press, one move a frame for kDragSeconds of frame time (the last one on the end point), and
// the release one frame after it.
class BotHand {
public:
    static constexpr float kDragSeconds = 0.25f;

    // A gesture is in progress: call BeforeFrame before every frame until it ends.
    bool busy() const { return _kind != Kind::None; }

    // Starts a click on the button. False, and nothing fed, when the button is not shown, has
    // no rectangle on the screen, or the press would reach something else (a panel on top).
    bool Click(const Button* button);
    // Starts a drag between two world points seen through the main camera. False when there
    // is no camera or a point is off the screen or behind the camera.
    bool Drag(Vector3 fromWorld, Vector3 toWorld);
    // A press and release at a screen point, whatever is there; a drag between two screen
    // points; a key pressed and released one frame later.
    bool Tap(Vector2 pixels);
    bool DragPixels(Vector2 from, Vector2 to);
    bool Key(KeyCode key);

    // Feeds the input that the coming frame sees for the gesture in progress.
    void BeforeFrame();
    // Lets go of whatever the hand holds (the next frame sees the release).
    void Cancel();

    // The screen point of a world point through the main camera; false when it is not on
    // the screen.
    static bool ScreenPoint(Vector3 world, Vector2& pixels);

    // The gesture in progress: a click or a tap at from(), or a drag from from() to to().
    bool dragging() const { return _kind == Kind::Drag; }
    bool pointing() const { return _kind == Kind::Click || _kind == Kind::Drag; }
    Vector2 from() const { return _from; }
    Vector2 to() const { return _to; }

    int clicks() const { return _clicks; }
    int drags() const { return _drags; }

private:
    enum class Kind { None, Click, Drag, Key };
    Kind _kind = Kind::None;
    int _phase = 0;
    double _startUnscaled = 0;
    Vector2 _from, _to;
    KeyCode _key = KeyCode::None;
    int _clicks = 0;
    int _drags = 0;
};

}  // namespace rg
