/*
 * Turns front end positions into drawable pixels and passes mouse, touch and key events to Input.
 * InputFeed records what is held before it forwards a press, and a release goes through only if
 * its record exists. ReleaseAll uses the same records to end everything at once, so real releases
 * that arrive afterwards are dropped.
 */
#include "app/window/InputFeed.h"

#include "platform/input/Input.h"

namespace rg {

void PointScale::SetSizes(double pointsWidth, double pointsHeight, int drawableWidth, int drawableHeight) {
    // Sizes of zero or less become 1, which keeps the divisions in ToPixels defined.
    _pointsW = pointsWidth > 0 ? pointsWidth : 1;
    _pointsH = pointsHeight > 0 ? pointsHeight : 1;
    _drawW = drawableWidth > 0 ? drawableWidth : 1;
    _drawH = drawableHeight > 0 ? drawableHeight : 1;
}

Vector2 PointScale::ToPixels(double x, double y) const {
    // With 100 points over 200 pixels, point 0 has its centre at pixel 1, and the flip below makes
    // a y of 0 come out as 199.
    const double px = (x + 0.5) * _drawW / _pointsW, py = (y + 0.5) * _drawH / _pointsH;
    return {static_cast<float>(px), static_cast<float>(_drawH - py)};
}

Vector2 PointScale::FromNormalized(double x, double y) const {
    return {static_cast<float>(x * _drawW), static_cast<float>((1 - y) * _drawH)};
}

void InputFeed::MouseMove(Vector2 position) {
    _lastPointer = position;
    Input::FeedMouseMove(position);
}

void InputFeed::Wheel(Vector2 notches) {
    Input::FeedMouseWheel(notches);
}

void InputFeed::MouseButton(int button, bool down, Vector2 position) {
    // Remembered even when the release is dropped below, since ReleaseAll lets buttons go at this
    // position.
    _lastPointer = position;
    if (down)
        _heldButtons.insert(button);
    else if (!_heldButtons.erase(button))
        return;  // a release whose press the game never saw
    Input::FeedMouseButton(button, down, position);
}

int InputFeed::Slot(std::uint64_t finger) const {
    auto it = _fingers.find(finger);
    return it == _fingers.end() ? -1 : it->second;
}

void InputFeed::FingerDown(std::uint64_t finger, Vector2 position) {
    // A second press of a finger already down is ignored, so it keeps its slot.
    if (Slot(finger) >= 0) return;
    // The lowest free slot is taken: with 0 and 1 held, lifting 0 gives the next finger 0 again.
    int slot = 0;
    while (_fingerPositions.count(slot)) ++slot;
    _fingers[finger] = slot;
    _fingerPositions[slot] = position;
    Input::FeedTouch(slot, TouchPhase::Began, position);
}

void InputFeed::FingerMove(std::uint64_t finger, Vector2 position) {
    const int slot = Slot(finger);
    if (slot < 0) return;  // a finger that went down while the game did not listen
    _fingerPositions[slot] = position;
    Input::FeedTouch(slot, TouchPhase::Moved, position);
}

void InputFeed::FingerUp(std::uint64_t finger, Vector2 position, bool canceled) {
    const int slot = Slot(finger);
    if (slot < 0) return;
    Input::FeedTouch(slot, canceled ? TouchPhase::Canceled : TouchPhase::Ended, position);
    _fingers.erase(finger);
    _fingerPositions.erase(slot);
}

void InputFeed::Key(KeyCode key, bool down) {
    if (down)
        _heldKeys.insert(key);
    else if (!_heldKeys.erase(key))
        return;
    Input::FeedKey(key, down);
}

void InputFeed::ReleaseAll() {
    for (int b : _heldButtons) Input::FeedMouseButton(b, false, _lastPointer);
    _heldButtons.clear();
    // Touches end as Canceled at their last known position, not as Ended like a normal lift.
    for (auto& [slot, pos] : _fingerPositions) Input::FeedTouch(slot, TouchPhase::Canceled, pos);
    _fingerPositions.clear();
    _fingers.clear();
    for (KeyCode k : _heldKeys) Input::FeedKey(k, false);
    _heldKeys.clear();
}

}  // namespace rg
