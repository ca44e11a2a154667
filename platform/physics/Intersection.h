#pragma once

#include <cmath>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/physics/WorldShape.h"

namespace rg::Intersection {

// The world shape of a box of the given local center and size under a world matrix. The
// matrix may rotate, scale unevenly and mirror. A shear (a turned child of an unevenly
// scaled parent) cannot be a box: it becomes the box along the first column, with the
// other axes made square to it and the column lengths as scales.
WorldBox MakeWorldBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size);
// The square of the largest axis scale of a matrix.
inline float MaxScaleSquared(const Matrix4x4& m) {
    float a = m.GetColumn3(0).sqrMagnitude();
    float b = m.GetColumn3(1).sqrMagnitude();
    float c = m.GetColumn3(2).sqrMagnitude();
    return a > b ? (a > c ? a : c) : (b > c ? b : c);
}
// The world shape of a sphere: its radius grows with the largest axis scale of the matrix.
inline WorldSphere MakeWorldSphere(const Matrix4x4& m, Vector3 center, float radius) {
    return {m.MultiplyPoint3x4(center), std::fabs(radius) * std::sqrt(MaxScaleSquared(m))};
}

Aabb BoundsOf(const WorldBox& b);
inline Aabb BoundsOf(const WorldSphere& s) {
    Vector3 r{s.radius, s.radius, s.radius};
    return {s.center - r, s.center + r};
}

// Overlap tests; shapes that just touch overlap.
inline bool SphereSphere(const WorldSphere& a, const WorldSphere& b) {
    float r = a.radius + b.radius;
    return (a.center - b.center).sqrMagnitude() <= r * r;
}
inline bool SphereBox(const WorldSphere& s, const WorldBox& b) {
    Vector3 d = s.center - b.center;
    float sq = 0;
    for (int i = 0; i < 3; ++i) {
        float excess = std::fabs(Vector3::Dot(d, b.axis[i])) - b.halfExtents[i];
        excess = excess > 0 ? excess : 0;  // branch free: which faces a sphere is past is a coin toss
        sq += excess * excess;
    }
    return sq <= s.radius * s.radius;
}
// Separating axis test over the 15 axes of two oriented boxes.
bool BoxBox(const WorldBox& a, const WorldBox& b);

// Contacts of overlapping shapes; the normal points from the second shape to the first.
// Between spheres the point lies halfway between their surfaces; against a box it lies on
// the box.
Contact SphereSphereContact(const WorldSphere& a, const WorldSphere& b);
Contact SphereBoxContact(const WorldSphere& s, const WorldBox& b);

// Ray tests for a ray with a unit direction. A ray that starts inside the shape does not
// hit it. On a hit, distance is along the ray and normal is the outward surface normal.
bool RaySphere(const Ray& ray, const WorldSphere& s, float& distance, Vector3& normal);
bool RayBox(const Ray& ray, const WorldBox& b, float& distance, Vector3& normal);

}  // namespace rg::Intersection
