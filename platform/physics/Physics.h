#pragma once

#include <limits>

#include "platform/math/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace rg {

// Scene queries and settings of the collision world.
class Physics {
public:
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int kAllLayers = ~0;

    // The nearest enabled, non-trigger collider on a layer of the mask that the ray hits
    // within maxDistance. A ray that starts inside a collider does not hit that collider.
    static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit) {
        return Raycast(ray, std::numeric_limits<float>::infinity(), hit);
    }

    // Runs one collision step now, with its events (the engine runs one every fixed step).
    static void Simulate();

    // Edge length of the broad phase's grid cells (default 1, a board cell).
    static void SetCellSize(float size);
    static float cellSize();
};

}  // namespace rg
