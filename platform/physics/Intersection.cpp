/*
 * Builds world-space boxes from matrices and answers overlap, contact and ray queries on boxes and
 * spheres. MakeWorldBox supplies the unit, mutually perpendicular axes and non-negative half
 * extents that the other box functions rely on when they measure by dot products along the axes.
 * No state is kept between calls, and the ray tests write distance and normal only when they
 * return true.
 */
#include "platform/physics/Intersection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rg::Intersection {

namespace {

constexpr float kTiny = 1e-20f;

// Any unit vector perpendicular to a unit vector.
Vector3 Perpendicular(Vector3 a) {
    // A cross product with a nearly parallel vector would be close to zero and spoil the division.
    // Below 0.9 the cross with right is at least about 0.43 long.
    Vector3 other = std::fabs(a.x) < 0.9f ? Vector3::right() : Vector3::up();
    Vector3 p = Vector3::Cross(a, other);
    return p / p.magnitude();
}

}  // namespace

WorldBox MakeWorldBox(const Matrix4x4& m, Vector3 center, Vector3 size) {
    WorldBox b;
    b.center = m.MultiplyPoint3x4(center);
    Vector3 cols[3] = {m.GetColumn3(0), m.GetColumn3(1), m.GetColumn3(2)};
    float len[3];
    for (int i = 0; i < 3; ++i) {
        len[i] = std::sqrt(cols[i].sqrMagnitude());
        b.halfExtents[i] = len[i] * std::fabs(size[i]) * 0.5f;
    }
    // Orthonormal axes from the columns (Gram-Schmidt), the usable columns first: a zero
    // scale flattens the box but leaves it a full frame, and a shear becomes the nearest box.
    int order[3];
    int n = 0;
    for (int i = 0; i < 3; ++i)
        if (len[i] > kTiny) order[n++] = i;
    for (int i = 0; i < 3; ++i)
        if (!(len[i] > kTiny)) order[n++] = i;
    // Column lengths 0, 2, 3 give the order 1, 2, 0, so the flattened axis comes last and is made
    // from the other two.
    int i0 = order[0], i1 = order[1], i2 = order[2];
    b.axis[i0] = len[i0] > kTiny ? cols[i0] / len[i0] : Vector3::right();
    Vector3 second = cols[i1] - b.axis[i0] * Vector3::Dot(cols[i1], b.axis[i0]);
    float secondLen = second.magnitude();
    // If the second column is parallel to the first, only rounding noise is left here; the limit
    // relative to its length rejects that and takes a perpendicular instead.
    b.axis[i1] = len[i1] > kTiny && secondLen > 1e-6f * len[i1] ? second / secondLen : Perpendicular(b.axis[i0]);
    // This may point against its column, as under a mirroring matrix, which changes nothing
    // because a box is symmetric about its center.
    b.axis[i2] = Vector3::Cross(b.axis[i0], b.axis[i1]);
    return b;
}

Aabb BoundsOf(const WorldBox& b) {
    Vector3 e;
    // Each box axis reaches |axis[k]| times its half extent along world axis k, and the reaches
    // add up. Half extents of 1 turned 45 degrees about z give about 1.414 in x and y, and 1 in z.
    for (int k = 0; k < 3; ++k)
        e[k] = std::fabs(b.axis[0][k]) * b.halfExtents.x + std::fabs(b.axis[1][k]) * b.halfExtents.y +
               std::fabs(b.axis[2][k]) * b.halfExtents.z;
    return {b.center - e, b.center + e};
}

bool BoxBox(const WorldBox& a, const WorldBox& b) {
    // A small bias keeps near-parallel edge pairs from producing a bogus separating axis.
    constexpr float kEpsilon = 1e-6f;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Holds b's axes in a's frame; with t, the center offset in that frame, every later
            // projection is built from these numbers.
            r[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
        }
    Vector3 d = b.center - a.center;
    float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        float rb = eb.x * absR[i][0] + eb.y * absR[i][1] + eb.z * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea.x * absR[0][j] + ea.y * absR[1][j] + ea.z * absR[2][j];
        float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(proj) > ra + eb[j]) return false;
    }
    // Cross products of an axis of A (i) with an axis of B (j).
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3;
        int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3;
            int j2 = (j + 2) % 3;
            // The half extent along a's own axis i drops out, being perpendicular to the cross
            // product. The tested axis is not unit length, but both sides of the comparison scale
            // with it alike.
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(proj) > ra + rb) return false;
        }
    }
    return true;
}

Contact SphereSphereContact(const WorldSphere& a, const WorldSphere& b) {
    Vector3 d = a.center - b.center;
    float len = d.magnitude();
    // Coincident centers give no direction, so up stands in to keep the normal unit length.
    Vector3 n = len > 1e-12f ? d / len : Vector3::up();
    // Halfway between the two surfaces along the line of centres: the same for either order.
    Vector3 onB = b.center + n * b.radius;
    // With radius 1 each, b at x = 0 and a at x = 1.5, onB is at 1 and onA at 0.5, so the point is
    // at 0.75.
    Vector3 onA = a.center - n * a.radius;
    return {(onA + onB) * 0.5f, n};
}

Contact SphereBoxContact(const WorldSphere& s, const WorldBox& b) {
    Vector3 d = s.center - b.center;
    float local[3];
    bool inside = true;
    Vector3 closest = b.center;
    for (int i = 0; i < 3; ++i) {
        local[i] = Vector3::Dot(d, b.axis[i]);
        float h = b.halfExtents[i];
        if (std::fabs(local[i]) > h) inside = false;
        // Clamping each local coordinate to the box gives its closest point; for a center inside,
        // that is the center itself.
        closest += b.axis[i] * std::clamp(local[i], -h, h);
    }
    if (!inside) {
        Vector3 n = s.center - closest;
        float len = n.magnitude();
        if (len > 1e-12f) return {closest, n / len};
    }
    // The centre lies in the box (or on its surface): push out through the nearest face.
    int best = 0;
    float bestDepth = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        float depth = b.halfExtents[i] - std::fabs(local[i]);
        if (depth < bestDepth) {
            bestDepth = depth;
            best = i;
        }
    }
    // A center midway between two faces goes to the positive one; equal depths on two axes go to
    // the lower axis.
    float sign = local[best] < 0 ? -1.0f : 1.0f;
    Vector3 n = b.axis[best] * sign;
    return {s.center + n * bestDepth, n};
}

bool RaySphere(const Ray& ray, const WorldSphere& s, float& distance, Vector3& normal) {
    Vector3 m = ray.origin - s.center;
    float b = Vector3::Dot(m, ray.direction);
    float c = m.sqrMagnitude() - s.radius * s.radius;
    if (c <= 0) return false;  // starts inside
    if (b > 0) return false;   // starts outside, points away
    // With a unit direction the hit solves t*t + 2*b*t + c = 0. An origin 5 in front of the center
    // of a unit sphere has b = -5, c = 24, disc = 1, and so t = 4.
    float disc = b * b - c;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0) t = 0;
    distance = t;
    Vector3 n = ray.GetPoint(t) - s.center;
    float len = n.magnitude();
    normal = len > 1e-12f ? n / len : -ray.direction;
    return true;
}

bool RayBox(const Ray& ray, const WorldBox& b, float& distance, Vector3& normal) {
    Vector3 d = ray.origin - b.center;
    float tMin = -std::numeric_limits<float>::infinity();
    float tMax = std::numeric_limits<float>::infinity();
    int entryAxis = -1;
    float entrySign = 1;
    for (int i = 0; i < 3; ++i) {
        float o = Vector3::Dot(d, b.axis[i]);
        float dir = Vector3::Dot(ray.direction, b.axis[i]);
        float h = b.halfExtents[i];
        // A ray parallel to this pair of faces either misses outright or is not limited by them;
        // dividing by dir would blow up.
        if (std::fabs(dir) < 1e-12f) {
            if (std::fabs(o) > h) return false;
            continue;
        }
        float t1 = (-h - o) / dir;
        float t2 = (h - o) / dir;
        float sign = -1;  // entering through the negative face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // The ray is inside once it has entered the last slab: entries at 2 and 3 give a hit at 3
        // with the second slab's normal, unless some exit comes earlier.
        if (t1 > tMin) {
            tMin = t1;
            entryAxis = i;
            entrySign = sign;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    if (entryAxis < 0 || tMin < 0 || tMax < 0) return false;  // starts inside or box behind
    distance = tMin;
    normal = b.axis[entryAxis] * entrySign;
    return true;
}

}  // namespace rg::Intersection
