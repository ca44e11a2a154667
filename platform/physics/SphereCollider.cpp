/*
 * Gives the collision code a sphere's world shape, bounds and ray test, each computed afresh from
 * the current transform, center and radius, so no cached shape can go stale.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/Intersection.h"

namespace rg {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    Changed();
}

WorldSphere SphereCollider::worldSphere() const {
    return Intersection::MakeWorldSphere(transform()->localToWorldMatrix(), center(), _radius);
}

Aabb SphereCollider::bounds() const {
    return Intersection::BoundsOf(worldSphere());
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Ray r(ray.origin, ray.direction);  // the direction may not be unit length
    float distance = 0;
    Vector3 normal;
    // Written as a negated <= so that a NaN distance also counts as a miss; hit stays untouched
    // then.
    if (!Intersection::RaySphere(r, worldSphere(), distance, normal) || !(distance <= maxDistance)) return false;
    hit = {const_cast<SphereCollider*>(this), transform(), gameObject(), r.GetPoint(distance), normal, distance};
    return true;
}

}  // namespace rg
