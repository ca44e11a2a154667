#pragma once

namespace rg {

// The path a pipe hole gives a ball back to the pipe's slots.
enum class HoleMovementType {
    None = 0,                   // no moves, no slot: the ball stays at the hole
    Up_Right_Down_Left_Up = 1,  // up, right, down, left, up into a slot
    Right_Down_Left_Up = 2,
    Down_Left_Up = 3,
    Left_Up = 4,
    Up = 5,  // straight up into a slot
};

}  // namespace rg
