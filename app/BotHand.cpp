/*
 * Turns one gesture at a time into pointer or key input spread over successive frames. A starting
 * method refuses while another gesture runs; otherwise it sets the kind, phase 0 and the end
 * points, and feeds nothing itself. BeforeFrame then feeds one step per call, moves the phase on
 * and returns to Kind::None with the release.
 */
#include "app/BotHand.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace rg {

bool BotHand::ScreenPoint(Vector3 world, Vector2& pixels) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Vector3 p = camera->WorldToScreenPoint(world);
    pixels = {p.x, p.y};
    // A point behind the camera can still project inside the screen, so the depth is tested too.
    // `pixels` is written even when this returns false.
    return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= Screen::width() && p.y <= Screen::height();
}

bool BotHand::Click(const Button* button) {
    if (busy() || !button || !button->isActiveAndEnabled() || button->destroyPending()) return false;
    const auto* rect = button->gameObject()->GetComponent<RectTransform>();
    if (!rect) return false;
    const Vector2 centre = rect->GetScreenRect().center();
    // The press must land on this very button, so a cover at its centre refuses the click before
    // anything is counted.
    if (EventSystem::ButtonAt(centre) != button) return false;
    _kind = Kind::Click;
    _phase = 0;
    _from = centre;
    ++_clicks;
    return true;
}

bool BotHand::Drag(Vector3 fromWorld, Vector3 toWorld) {
    if (busy() || !ScreenPoint(fromWorld, _from) || !ScreenPoint(toWorld, _to)) return false;
    _kind = Kind::Drag;
    _phase = 0;
    ++_drags;
    return true;
}

bool BotHand::Tap(Vector2 pixels) {
    if (busy()) return false;
    _kind = Kind::Click;
    _phase = 0;
    _from = pixels;
    ++_clicks;
    return true;
}

bool BotHand::DragPixels(Vector2 from, Vector2 to) {
    if (busy()) return false;
    _kind = Kind::Drag;
    _phase = 0;
    _from = from;
    _to = to;
    ++_drags;
    return true;
}

bool BotHand::Key(KeyCode key) {
    if (busy()) return false;
    _kind = Kind::Key;
    _phase = 0;
    _key = key;
    return true;
}

void BotHand::BeforeFrame() {
    switch (_kind) {
        case Kind::None:
            return;
        case Kind::Click:
            Input::FeedMouseButton(0, _phase == 0, _from);
            // Phase 0 pressed and phase 1 released, so the second call ends the gesture.
            if (++_phase == 2) _kind = Kind::None;
            return;
        case Kind::Key:
            Input::FeedKey(_key, _phase == 0);
            if (++_phase == 2) _kind = Kind::None;
            return;
        case Kind::Drag:
            if (_phase == 0) {
                Input::FeedMouseButton(0, true, _from);
                _startUnscaled = Time::unscaledTime();
                _phase = 1;
            } else if (_phase == 1) {
                // Clamped to 1 so that a long frame cannot overshoot: 0.1 s into 0.25 s gives 0.4
                // of the way, 0.3 s gives the end point.
                const double f = std::min(1.0, (Time::unscaledTime() - _startUnscaled) / kDragSeconds);
                Input::FeedMouseMove(_from + (_to - _from) * static_cast<float>(f));
                if (f >= 1) _phase = 2;
            } else {
                Input::FeedMouseButton(0, false, _to);
                _kind = Kind::None;
            }
            return;
    }
}

void BotHand::Cancel() {
    if (_kind == Kind::None) return;
    // Phase 0 means the press was not fed yet, so there is nothing to release.
    if (_phase > 0 && _kind == Kind::Key) Input::FeedKey(_key, false);
    if (_phase > 0 && _kind != Kind::Key) Input::FeedMouseButton(0, false, _kind == Kind::Drag ? _to : _from);
    _kind = Kind::None;
}

}  // namespace rg
