#pragma once

#include <vector>

#include "platform/math/Vector2.h"

namespace rg {

class Button;
class GameObject;
class Graphic;

// A widget under a screen point.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;  // of its canvas
};

// Routes the primary pointer to the widgets, once per frame right after the input is applied.
//
// A press reaches the topmost shown raycast target under the pointer and the nearest enabled
// Button at or above it. If that button is not interactable (itself or through a
// CanvasGroup) the press is swallowed: it does not fall through to what lies beneath. The
// button stays pressed while the pointer is held; releasing over the same button clicks it.
// A canceled touch, a button that was disabled, hidden or made non-interactable meanwhile,
// or a release elsewhere clicks nothing.
class EventSystem {
public:
    // Hooks the input and then the event system into the engine's frame start (in that order).
    // Every Canvas does it when it wakes.
    static void Install();
    // Drops the press in progress (between tests).
    static void Reset();

    // The raycast targets under a screen point, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // Whether the primary pointer is over a raycast target.
    static bool IsPointerOverGameObject();
    // Whether the touch with that finger id is over a raycast target (false for no such touch).
    static bool IsPointerOverGameObject(int fingerId);
    // The button that a press at this point would press, or nullptr (nothing there, no
    // button, or a button that is not interactable).
    static Button* ButtonAt(Vector2 screenPoint);
    // The button held down by the pointer right now, or nullptr.
    static Button* pressedButton();
    // Lets go of the press in progress without a click (the pointer turned into a drag).
    static void CancelPress();

    // The frame step: a press, a release (EventSystem::Install runs it each frame).
    static void ProcessPointer();
};

}  // namespace rg
