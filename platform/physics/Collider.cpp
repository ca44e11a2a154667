#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

namespace rg {

// A copy (an instantiated template) starts outside the world; it joins when enabled.
Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() {
    if (_worldSlot != kNoSlot) PhysicsWorld::Get().Unregister(this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(this);
}
void Collider::OnDisable() {
    PhysicsWorld::Get().Unregister(this);
}

}  // namespace rg
