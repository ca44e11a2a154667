/*
 * Rebuilds the box's world shape from its transform for each bounds or ray query and leaves the
 * geometry to Intersection; a new size is passed on through Changed.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/Intersection.h"

namespace rg {

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    Changed();
}

WorldBox BoxCollider::worldBox() const {
    return Intersection::MakeWorldBox(transform()->localToWorldMatrix(), center(), _size);
}

Aabb BoxCollider::bounds() const {
    return Intersection::BoundsOf(worldBox());
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Ray r(ray.origin, ray.direction);  // the direction may not be unit length
    float distance = 0;
    Vector3 normal;
    // The negated comparison also turns a NaN distance into a miss.
    if (!Intersection::RayBox(r, worldBox(), distance, normal) || !(distance <= maxDistance)) return false;
    hit = {const_cast<BoxCollider*>(this), transform(), gameObject(), r.GetPoint(distance), normal, distance};
    return true;
}

}  // namespace rg
