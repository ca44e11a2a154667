#pragma once

#include "platform/physics/Collider.h"

namespace rg {

// A box of the given size around center, in the object's local space.
class BoxCollider final : public Collider {
    RG_COMPONENT(BoxCollider)

public:
    Vector3 size() const { return _size; }
    void SetSize(Vector3 size);

    Type type() const override { return Type::Box; }
    Aabb bounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    // The box in world space under the object's current transform.
    WorldBox worldBox() const;

private:
    Vector3 _size = Vector3::one();
};

}  // namespace rg
