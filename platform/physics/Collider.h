#pragma once

#include <cstdint>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WorldShape.h"
#include "platform/scene/Component.h"

namespace rg {

// Base of the collision shapes. A collider takes part in collision detection while it is
// enabled and its object is active; its layer is the object's layer. The shape lives in the
// object's local space (center and the shape's own size) under its full world transform.
// A trigger reports enter/stay/exit to both sides; two solid colliders of which one is a
// sphere report a collision enter. Changes take effect at the next step: the setters and
// the transform tell the collision world, which looks only at what changed.
class Collider : public Component {
public:
    enum class Type : std::uint8_t { Box, Sphere };

    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 center);

    virtual Type type() const = 0;
    // The world-space bounds of the shape as it is now.
    virtual Aabb bounds() const = 0;
    // Tests a ray against this collider alone, whether it is enabled, a trigger or not.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Tells the collision world that the shape changed.
    void Changed();

private:
    friend class PhysicsWorld;
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
    void DestroyMarked() override { Changed(); }

    bool _isTrigger = false;
    Vector3 _center;
    std::uint32_t _worldSlot = kNoSlot;
};

}  // namespace rg
