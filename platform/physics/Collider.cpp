/*
 * Ties a collider to the physics world: enabling registers it, disabling or destroying it
 * unregisters it, and changes are reported only while it holds a slot.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

namespace rg {

// A copy (an instantiated template) starts outside the world; it joins when enabled.
Collider::Collider(const Collider& other) : Component(other), _isTrigger(other._isTrigger), _center(other._center) {}

Collider::~Collider() {
    if (_worldSlot != kNoSlot) PhysicsWorld::Get().Unregister(this);
}

void Collider::SetTrigger(bool trigger) {
    // Setting the same value again is no change, so the world is not told.
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    Changed();
}

void Collider::SetCenter(Vector3 center) {
    _center = center;
    Changed();
}

void Collider::Changed() {
    if (_worldSlot != kNoSlot) PhysicsWorld::Get().ColliderChanged(_worldSlot);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(this);
}
void Collider::OnDisable() {
    PhysicsWorld::Get().Unregister(this);
}

}  // namespace rg
