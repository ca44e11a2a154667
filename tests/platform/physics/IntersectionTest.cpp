#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/math/Matrix4x4.h"
#include "platform/physics/Intersection.h"

namespace rg {
namespace {

using namespace Intersection;

WorldBox Box(Vector3 position, Vector3 euler, Vector3 size, Vector3 scale = Vector3::one()) {
    return MakeWorldBox(Matrix4x4::TRS(position, Quaternion::Euler(euler), scale), Vector3::zero(), size);
}

// An independent overlap test for two boxes: convex solids meet exactly when an edge of
// one passes through the other (or one holds the other, which an edge also shows).
bool SegmentTouchesBox(Vector3 a, Vector3 b, const WorldBox& box) {
    float t0 = 0;
    float t1 = 1;
    for (int i = 0; i < 3; ++i) {
        float o = Vector3::Dot(a - box.center, box.axis[i]);
        float d = Vector3::Dot(b - a, box.axis[i]);
        float h = box.halfExtents[i];
        if (std::fabs(d) < 1e-12f) {
            if (std::fabs(o) > h) return false;
            continue;
        }
        float u = (-h - o) / d;
        float v = (h - o) / d;
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

bool AnEdgeTouches(const WorldBox& a, const WorldBox& b) {
    auto corner = [&](int bits) {
        Vector3 p = a.center;
        for (int i = 0; i < 3; ++i) p += a.axis[i] * (((bits >> i) & 1) ? a.halfExtents[i] : -a.halfExtents[i]);
        return p;
    };
    for (int c = 0; c < 8; ++c)
        for (int i = 0; i < 3; ++i)
            if (!((c >> i) & 1) && SegmentTouchesBox(corner(c), corner(c | (1 << i)), b)) return true;
    return false;
}

TEST(Intersection, BoxBoxAgreesWithEdgeClippingOnRandomPairs) {
    std::mt19937 rng(5);
    auto u = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    int overlaps = 0;
    const int n = 20000;
    for (int k = 0; k < n; ++k) {
        Vector3 scale{u(0.5f, 1.5f) * (u(0, 1) < 0.3f ? -1 : 1), u(0.5f, 1.5f), u(0.5f, 1.5f)};
        WorldBox a = Box({0, 0, 0}, {u(0, 360), u(0, 360), u(0, 360)}, {u(0.1f, 2), u(0.1f, 2), u(0.1f, 2)});
        WorldBox b = Box({u(-1.6f, 1.6f), u(-1.6f, 1.6f), u(-1.6f, 1.6f)}, {u(0, 360), u(0, 360), u(0, 360)},
                         {u(0.1f, 2), u(0.1f, 2), u(0.1f, 2)}, scale);
        bool expected = AnEdgeTouches(a, b) || AnEdgeTouches(b, a);
        ASSERT_EQ(BoxBox(a, b), expected) << "pair " << k;
        ASSERT_EQ(BoxBox(b, a), expected) << "pair " << k;
        overlaps += expected;
    }
    // Both outcomes are well represented, edge-on-edge separations included.
    EXPECT_GT(overlaps, n / 5);
    EXPECT_LT(overlaps, n * 4 / 5);
}

TEST(Intersection, BoxBoxSeparatedOnlyAcrossEdges) {
    // Unit cubes standing on edges: a's top edge runs along z, b's bottom edge along x, one
    // above the other. No face normal separates them, only the cross product of the edges.
    WorldBox a = Box({0, 0, 0}, {0, 0, 45}, {1, 1, 1});
    float reach = std::sqrt(0.5f);
    for (float gap : {0.01f, -0.01f}) {
        WorldBox b = Box({0, 2 * reach + gap, 0}, {45, 0, 0}, {1, 1, 1});
        EXPECT_EQ(BoxBox(a, b), gap < 0) << gap;
        EXPECT_EQ(BoxBox(b, a), gap < 0) << gap;
    }
}

TEST(Intersection, SphereBoxAndContacts) {
    WorldBox box = Box({0, 0, 0}, {0, 0, 45}, {2, 2, 2});
    float corner = std::sqrt(2.0f);  // the turned box reaches this far along x
    EXPECT_TRUE(SphereBox({{corner + 0.09f, 0, 0}, 0.1f}, box));
    EXPECT_FALSE(SphereBox({{corner + 0.11f, 0, 0}, 0.1f}, box));
    EXPECT_TRUE(SphereBox({{0, 0, 0}, 0.01f}, box));  // deep inside

    // Outside: the point on the box nearest the centre, normal out of the box.
    Contact c = SphereBoxContact({{0, 0, 1.05f}, 0.1f}, box);
    EXPECT_EQ(c.point, Vector3(0, 0, 1));
    EXPECT_EQ(c.normal, Vector3(0, 0, 1));
    // Centre inside: out through the nearest face.
    c = SphereBoxContact({{0, 0, -0.9f}, 0.2f}, box);
    EXPECT_EQ(c.normal, Vector3(0, 0, -1));
    EXPECT_EQ(c.point, Vector3(0, 0, -1));

    // Spheres: halfway between the surfaces whichever comes first, the normal to the first.
    c = SphereSphereContact({{2, 0, 0}, 1}, {{0, 0, 0}, 1.5f});
    EXPECT_EQ(c.normal, Vector3(1, 0, 0));
    EXPECT_EQ(c.point, Vector3(1.25f, 0, 0));
    Contact swapped = SphereSphereContact({{0, 0, 0}, 1.5f}, {{2, 0, 0}, 1});
    EXPECT_EQ(swapped.point, c.point);
    EXPECT_EQ(swapped.normal, -c.normal);
    EXPECT_TRUE(SphereSphere({{2, 0, 0}, 1}, {{0, 0, 0}, 1}));
    EXPECT_FALSE(SphereSphere({{2.01f, 0, 0}, 1}, {{0, 0, 0}, 1}));
}

TEST(Intersection, WorldBoxUnderMirrorFlatteningAndShear) {
    // Mirrored and stretched: unit axes, positive half sizes, the offset centre mirrored.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler({0, 0, 90}), {-2, 1, 0.5f});
    WorldBox b = MakeWorldBox(m, {1, 0, 0}, {1, 1, 1});
    EXPECT_EQ(b.center, Vector3(1, 0, 3));
    EXPECT_EQ(b.halfExtents, Vector3(1, 0.5f, 0.25f));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.axis[i].magnitude(), 1, 1e-6f);
        EXPECT_NEAR(Vector3::Dot(b.axis[i], b.axis[(i + 1) % 3]), 0, 1e-6f);
    }
    // A zero scale still leaves a full frame: the box is flat, not broken.
    WorldBox flat = MakeWorldBox(Matrix4x4::TRS({}, Quaternion::identity(), {1, 0, 1}), {}, {1, 1, 1});
    EXPECT_EQ(flat.halfExtents.y, 0);
    EXPECT_NEAR(std::fabs(flat.axis[1].y), 1, 1e-6f);
    EXPECT_TRUE(SphereBox({{0, 0.05f, 0}, 0.1f}, flat));
    EXPECT_FALSE(SphereBox({{0, 0.2f, 0}, 0.1f}, flat));
    // A shear (a turned child under an unevenly scaled parent) still gives a true box.
    Matrix4x4 shear = Matrix4x4::TRS({}, Quaternion::identity(), {3, 1, 1}) *
                      Matrix4x4::TRS({}, Quaternion::Euler({0, 0, 30}), {1, 1, 1});
    WorldBox s = MakeWorldBox(shear, {}, {1, 1, 1});
    EXPECT_NEAR(Vector3::Dot(s.axis[0], s.axis[1]), 0, 1e-6f);
    EXPECT_NEAR(Vector3::Dot(s.axis[0], s.axis[2]), 0, 1e-6f);
}

}  // namespace
}  // namespace rg
