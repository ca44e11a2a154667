#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace rg {

// From the points a window or a page reports, origin at the upper left, to the drawable's
// pixels, origin at the lower left: a HiDPI screen has more pixels than points.
class PointScale {
public:
    void SetSizes(double pointsWidth, double pointsHeight, int drawableWidth, int drawableHeight);
    // The pixel under a point, measured at the point's centre.
    Vector2 ToPixels(double x, double y) const;
    // A position given as 0..1 of the width and height.
    Vector2 FromNormalized(double x, double y) const;

private:
    double _pointsW = 1, _pointsH = 1;
    int _drawW = 1, _drawH = 1;
};

// What a front end tells the engine's Input about buttons, fingers and keys, with what it
// holds so that a release the game never saw the press of is dropped, and so that all of it
// can be let go at once (focus lost, an advertisement covers the game). Positions are
// drawable pixels with the origin at the lower left; a front end converts to them.
class InputFeed {
public:
    void MouseMove(Vector2 position);
    // button 0 left, 1 right, 2 middle.
    void MouseButton(int button, bool down, Vector2 position);
    // A turn of the mouse wheel in notches, y > 0 away from the user.
    void Wheel(Vector2 notches);
    // A finger by the front end's own id: the engine gets small ids, reused once a finger lifts.
    void FingerDown(std::uint64_t finger, Vector2 position);
    void FingerMove(std::uint64_t finger, Vector2 position);
    void FingerUp(std::uint64_t finger, Vector2 position, bool canceled = false);
    // Key repeats are the front end's to drop.
    void Key(KeyCode key, bool down);
    void ReleaseAll();

    Vector2 lastPointer() const { return _lastPointer; }

private:
    int Slot(std::uint64_t finger) const;

    Vector2 _lastPointer;
    std::set<int> _heldButtons;
    std::set<KeyCode> _heldKeys;
    std::map<std::uint64_t, int> _fingers;
    std::map<int, Vector2> _fingerPositions;
};

}  // namespace rg
