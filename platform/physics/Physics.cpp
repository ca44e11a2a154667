/*
 * Forwards each static call to the one PhysicsWorld, which the first call through Get creates and
 * adds to the engine's systems.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace rg {

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask) {
    return PhysicsWorld::Get().Raycast(ray, maxDistance, hit, layerMask);
}

void Physics::Simulate() {
    PhysicsWorld::Get().Simulate();
}

void Physics::SetCellSize(float size) {
    PhysicsWorld::Get().SetCellSize(size);
}

float Physics::cellSize() {
    return PhysicsWorld::Get().cellSize();
}

}  // namespace rg
