#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rg {

class RectTransform;

// A vertical scroll view. Its own rectangle is the window onto `content`, which moves up and
// down under it: the pointer drags it (and, let go, it glides on with a speed that dies
// away), the mouse wheel turns it. A press that moves farther than dragThreshold becomes a
// drag and clicks no button. The range runs from the content at rest (offset 0) to the point
// where the lowest shown child of the content stands at the bottom of the view. Time is the
// frame's unscaled time, so the list scrolls in a paused game too. Put a RectMask on the
// same object to show only what is in view.
class ScrollRect final : public Component {
    RG_COMPONENT(ScrollRect)

public:
    Ref<RectTransform> content;
    float decelerationRate = 0.135f;  // share of the glide speed left after one second
    float scrollSensitivity = 120;    // canvas units per wheel notch
    float dragThreshold = 20;         // canvas units a press moves before it drags

    // How far (canvas units) the content stands above its rest.
    float scrollOffset() const { return _offset; }
    // Moves the content, kept within the range.
    void SetScrollOffset(float offset);
    // The largest offset: the lowest shown child of the content at the bottom of the view.
    float maxScrollOffset() const;
    // Canvas units a second the content glides at (upward positive); 0 at rest.
    float velocity() const { return _velocity; }
    bool dragging() const { return _dragging; }
    // Scrolls as little as needed for `child` (a widget of the content) to stand wholly in
    // view, once the content's layout of this frame is done (at the next frame's end).
    void ScrollIntoView(RectTransform* child);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void RemapRefs(const RefRemap& remap) override;

private:
    // The pointer at `at` lies on this view and nothing else covers it there.
    bool Reaches(Vector2 at) const;
    // Canvas units per screen pixel at this view.
    float UnitsPerPixel() const;
    void Apply();

    Vector2 _rest;
    bool _started = false;
    float _offset = 0;
    float _velocity = 0;
    bool _tracking = false;  // a press that began on the view is held
    bool _dragging = false;
    Vector2 _pressAt, _last;
    Ref<RectTransform> _pending;
    std::int64_t _pendingFrame = 0;
};

}  // namespace rg
