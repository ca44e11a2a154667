/*
 * Turns the primary pointer's press and release into button clicks. ProcessPointer runs at frame
 * start: a press stores the button that ButtonAt finds through RaycastAll, and a release clicks
 * only if ButtonAt finds the same one again. The press lives in two places, the Ref from Pressed()
 * and the button's own _pressed flag, and counts only while both hold.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WidgetTree.h"

namespace rg {

namespace {
// Sends the frame's pointer events to the widgets.
class EventFrameSystem final : public EngineSystem {
public:
    void FrameStart() override { EventSystem::ProcessPointer(); }
};

Ref<Button>& Pressed() {
    static Ref<Button> pressed;
    return pressed;
}

Vector2 PointerPosition() {
    Vector3 p = Input::mousePosition();
    return {p.x, p.y};
}
}  // namespace

void EventSystem::Install() {
    // One static instance serves every call, so each waking canvas hands the engine the same
    // pointer.
    static EventFrameSystem system;
    Input::Install();
    Engine::Get().AddSystem(&system);
}

void EventSystem::Reset() {
    Pressed() = nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> hits;
    std::vector<WidgetEntry> entries = WidgetTree::Collect();
    // Walks the collected entries backwards, so the last one becomes the first hit; ButtonAt
    // relies on this when it takes hits.front() as the topmost.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->raycastable) continue;
        if (!it->rect.Contains(screenPoint)) continue;
        hits.push_back({it->graphic->gameObject(), it->graphic, it->canvas->sortingOrder});
    }
    return hits;
}

bool EventSystem::IsPointerOverGameObject() {
    return !RaycastAll(PointerPosition()).empty();
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    for (int i = 0, n = Input::touchCount(); i < n; ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == fingerId) return !RaycastAll(t.position).empty();
    }
    return false;
}

Button* EventSystem::ButtonAt(Vector2 screenPoint) {
    std::vector<RaycastResult> hits = RaycastAll(screenPoint);
    if (hits.empty()) return nullptr;
    // The topmost hit takes the press; it goes to the nearest enabled button above it.
    for (GameObject* g = hits.front().gameObject; g; g = g->ParentObject())
        for (Button* b : g->GetComponents<Button>())
            if (b->enabled()) return b->IsInteractableInHierarchy() ? b : nullptr;
    return nullptr;
}

Button* EventSystem::pressedButton() {
    Button* b = Pressed().get();
    return b && b->_pressed ? b : nullptr;
}

void EventSystem::CancelPress() {
    if (Button* b = Pressed().get()) b->_pressed = false;
    Pressed() = nullptr;
}

void EventSystem::ProcessPointer() {
    Vector2 at = PointerPosition();
    // The press is handled before the release, so when both are reported in one frame the button
    // is stored first and can still click.
    if (Input::GetMouseButtonDown(0)) {
        if (Button* old = Pressed().get()) old->_pressed = false;
        Button* b = ButtonAt(at);
        Pressed() = b;
        if (b) b->_pressed = true;
    }
    if (Input::GetMouseButtonUp(0)) {
        Button* b = Pressed().get();
        // Cleared before onClick runs, so a handler that asks for pressedButton() gets nullptr.
        Pressed() = nullptr;
        if (!b) return;
        // A press dropped meanwhile (disabled, hidden, made non-interactable) clicks nothing.
        bool stillPressed = b->_pressed;
        b->_pressed = false;
        if (stillPressed && !Input::pointerCanceled() && b->isActiveAndEnabled() && ButtonAt(at) == b)
            b->onClick.Invoke();
    }
}

}  // namespace rg
