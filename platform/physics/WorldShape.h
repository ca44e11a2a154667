#pragma once

#include "platform/math/Vector3.h"

namespace rg {

// A sphere in world space.
struct WorldSphere {
    Vector3 center;
    float radius = 0;
};

// An oriented box in world space: unit axes and the half size along each of them.
struct WorldBox {
    Vector3 center;
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 halfExtents;
};

// An axis-aligned box in world space.
struct Aabb {
    Vector3 min;
    Vector3 max;

    // Touching boxes overlap. All six comparisons are made: one well predicted branch
    // beats a chain of unpredictable ones in the broad phase.
    bool Overlaps(const Aabb& o) const {
        return (min.x <= o.max.x) & (o.min.x <= max.x) & (min.y <= o.max.y) & (o.min.y <= max.y) & (min.z <= o.max.z) &
               (o.min.z <= max.z);
    }
};

// Where two overlapping shapes touch: a point between them and the unit normal pointing
// from the second shape towards the first.
struct Contact {
    Vector3 point;
    Vector3 normal;
};

}  // namespace rg
