#pragma once

#include "content/BallData.h"

namespace rg {

class GameObject;

// Builds the ball templates: tag "Ball", on the layer the pointer ray ignores (so that a tap
// on a shape is never caught by a ball rolling over it), a sphere collider that is a trigger
// while the ball waits in the pipe, its BallMovement, its look and its two effects.
class BallFactory {
public:
    static GameObject* Build(const BallData& ball, int index);
};

}  // namespace rg
