#pragma once

#include <cstdint>

#include "platform/physics/WorldShape.h"

namespace rg {

// What the broad phase knows of a collider, packed so that a cell's candidates are read
// from one place: bounds, the low corner of its cell range, identity and kind.
struct BroadPhaseProxy {
    // kOneCell: its cell range is a single cell.
    enum : std::uint8_t { kRegistered = 1, kLive = 2, kDirty = 4, kTrigger = 8, kSphere = 16, kOneCell = 32 };
    Aabb bounds;
    std::int32_t lo[3] = {0, 0, 0};
    std::uint32_t id = 0;          // the collider's slot in the world
    std::uint32_t generation = 0;  // bumped each time the slot is given to a collider
    std::uint32_t object = 0;      // the GameObject's slot: colliders of one object never pair
    std::uint8_t flags = 0;
};

}  // namespace rg
