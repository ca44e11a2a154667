/*
 * Turns pointer drags, the glide after them and wheel notches into one number, the offset, and
 * places the content at its resting position plus that offset. Every change of the offset goes
 * through SetScrollOffset, which clamps it and then has Apply move the content. Apply does nothing
 * until Start has run and read the resting position. Rectangles are compared in screen pixels, and
 * UnitsPerPixel turns the differences into canvas units. ScrollIntoView only leaves a request,
 * which LateUpdate serves in a later frame.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace rg {

namespace {
// Below this speed (canvas units a second) a glide stops.
constexpr float kRestSpeed = 1;
// How much of the newest frame's speed a drag's speed takes on.
constexpr float kSpeedBlend = 0.5f;
}  // namespace

void ScrollRect::Start() {
    if (RectTransform* c = content.get()) _rest = c->anchoredPosition();
    _started = true;
    Apply();
}

void ScrollRect::RemapRefs(const RefRemap& remap) {
    remap(content);
    remap(_pending);
}

float ScrollRect::UnitsPerPixel() const {
    const RectTransform* view = GetComponent<RectTransform>();
    if (!view) return 1;
    const float pixels = view->GetScreenRect().height;
    const float units = view->rect().height;
    // A view 800 units high that covers 400 pixels gives 2. A view without height gives 1, which
    // also avoids a division by zero.
    return pixels > 0 && units > 0 ? units / pixels : 1;
}

float ScrollRect::maxScrollOffset() const {
    const RectTransform* view = GetComponent<RectTransform>();
    const RectTransform* c = content.get();
    if (!view || !c) return 0;
    bool any = false;
    float lowest = 0;
    for (int i = 0, n = c->gameObject()->ChildCount(); i < n; ++i) {
        GameObject* child = c->gameObject()->ChildObject(i);
        const RectTransform* r = child->activeSelf() ? child->GetComponent<RectTransform>() : nullptr;
        if (!r) continue;
        const float bottom = r->GetScreenRect().yMin();
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    }
    if (!any) return 0;
    const float below = view->GetScreenRect().yMin() - lowest;  // pixels of content under the view
    // The children are measured where they stand now, already raised by _offset, so it is added
    // back: at offset 100, with the lowest child 50 pixels under the view and 2 units a pixel, the
    // limit is 200.
    return std::max(0.0f, _offset + below * UnitsPerPixel());
}

void ScrollRect::SetScrollOffset(float offset) {
    const float clamped = std::clamp(offset, 0.0f, maxScrollOffset());
    // Reaching either end stops the glide, which would otherwise keep pushing against the limit.
    if (clamped != offset) _velocity = 0;
    _offset = clamped;
    Apply();
}

void ScrollRect::ScrollIntoView(RectTransform* child) {
    _pending = child;
    _pendingFrame = Time::frameCount();
}

bool ScrollRect::Reaches(Vector2 at) const {
    const RectTransform* view = GetComponent<RectTransform>();
    if (!view || !view->ContainsScreenPoint(at)) return false;
    const std::vector<RaycastResult> hits = EventSystem::RaycastAll(at);
    if (hits.empty()) return true;
    // The rows in the view, or the panel behind it between the rows.
    const Transform* top = hits.front().gameObject->transform();
    return top->IsChildOf(transform()) || transform()->IsChildOf(top);
}

void ScrollRect::Update() {
    const Vector3 p = Input::mousePosition();
    const Vector2 at{p.x, p.y};
    const float dt = Time::unscaledDeltaTime();
    const float upp = UnitsPerPixel();

    if (Input::GetMouseButtonDown(0) && Reaches(at)) {
        _tracking = true;
        _dragging = false;
        _pressAt = _last = at;
        _velocity = 0;
    } else if (_tracking && Input::GetMouseButton(0)) {
        if (!_dragging && std::fabs(at.y - _pressAt.y) * upp > dragThreshold) {
            _dragging = true;
            EventSystem::CancelPress();  // a drag clicks nothing
            // The drag counts from here, so the content does not jump by the distance spent on
            // passing the threshold.
            _last = at;
        }
        if (_dragging) {
            const float moved = (at.y - _last.y) * upp;
            // Blending evens out jerky frames: a steady 600 units a second is taken on from rest
            // as 300, 450, 525.
            if (dt > 0) _velocity += (moved / dt - _velocity) * kSpeedBlend;
            SetScrollOffset(_offset + moved);
        }
        _last = at;
    } else if (_tracking) {  // let go
        if (!_dragging) _velocity = 0;
        _tracking = _dragging = false;
    }

    if (!_tracking && _velocity != 0) {
        SetScrollOffset(_offset + _velocity * dt);
        // The power of dt makes the decay independent of the frame rate: at 0.135, a speed of 1000
        // is 135 after one second, however many frames that took.
        _velocity *= std::pow(decelerationRate, dt);
        if (std::fabs(_velocity) < kRestSpeed) _velocity = 0;
    }

    const Vector2 wheel = Input::mouseScrollDelta();
    if (wheel.y != 0 && !_dragging && Reaches(at)) {
        _velocity = 0;
        SetScrollOffset(_offset - wheel.y * scrollSensitivity);
    }
}

void ScrollRect::LateUpdate() {
    RectTransform* child = _pending.get();
    if (!child) {
        _pending = nullptr;
        return;
    }
    if (Time::frameCount() <= _pendingFrame) return;
    _pending = nullptr;
    const RectTransform* view = GetComponent<RectTransform>();
    if (!view) return;
    const Rect r = child->GetScreenRect();
    const Rect v = view->GetScreenRect();
    const float upp = UnitsPerPixel();
    _velocity = 0;
    // The top is tested first, so a child that sticks out at both ends is lined up by its top.
    if (r.yMax() > v.yMax())
        SetScrollOffset(_offset - (r.yMax() - v.yMax()) * upp);
    else if (r.yMin() < v.yMin())
        SetScrollOffset(_offset + (v.yMin() - r.yMin()) * upp);
}

void ScrollRect::Apply() {
    // An offset set earlier is kept in _offset and placed when Start calls this, once _rest is
    // known.
    if (!_started) return;
    if (RectTransform* c = content.get()) c->SetAnchoredPosition({_rest.x, _rest.y + _offset});
}

}  // namespace rg
