#pragma once

#include "platform/physics/Collider.h"

namespace rg {

// A sphere of the given radius around center, in the object's local space; under uneven
// scale the radius follows the largest axis scale.
class SphereCollider final : public Collider {
    RG_COMPONENT(SphereCollider)

public:
    float radius() const { return _radius; }
    void SetRadius(float radius);

    Type type() const override { return Type::Sphere; }
    Aabb bounds() const override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    // The sphere in world space under the object's current transform.
    WorldSphere worldSphere() const;

private:
    float _radius = 0.5f;
};

}  // namespace rg
