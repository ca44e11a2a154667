#pragma once

#include "platform/math/Vector2.h"

namespace rg {

// What a finger did in this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in this frame; positions in pixels, origin lower left.
struct Touch {
    int fingerId = -1;
    Vector2 position;
    // Movement since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace rg
