#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "app/window/MeshBuilder.h"
#include "platform/math/Mathf.h"

namespace rg {
namespace {

struct MeshCase {
    const char* name;
    MeshShape shape;
    Vector3 min, max;
    float volume;  // 0: an open surface
};

std::ostream& operator<<(std::ostream& os, const MeshCase& c) {
    return os << c.name;
}

const Vector2 kTriangle[3] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}};
const float kPi = Mathf::PI;

class MeshShapes : public ::testing::TestWithParam<MeshCase> {};

// Positions welded to a grid, so that the faces of one mesh can be matched along their edges.
using Key = std::tuple<long, long, long>;
Key Weld(Vector3 p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

// Each shape at its finest detail and at the coarsest, as a shape a few pixels wide gets.
std::vector<MeshDetail> Details(const MeshShape& shape) {
    return {MeshBuilder::FullDetail(shape), MeshBuilder::DetailFor(shape, 0.01f)};
}

TEST_P(MeshShapes, FitTheirSizeWithOutwardNormals) {
    const MeshCase& c = GetParam();
    for (MeshDetail detail : Details(c.shape)) {
        SCOPED_TRACE(::testing::Message() << detail.segments << " segments, " << detail.bevelSteps << " steps");
        const bool full = detail == MeshBuilder::FullDetail(c.shape);
        MeshData m = MeshBuilder::Build(c.shape, detail);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        for (const auto& v : m.vertices) EXPECT_NEAR(v.normal.magnitude(), 1, 1e-4);
        Vector3 lo = m.Min(), hi = m.Max();
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.min[a], 2e-3) << "axis " << a;
            EXPECT_NEAR(hi[a], c.max[a], 2e-3) << "axis " << a;
        }
        double volume = 0;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const auto& a = m.vertices[m.indices[t]];
            const auto& b = m.vertices[m.indices[t + 1]];
            const auto& d = m.vertices[m.indices[t + 2]];
            Vector3 face = Vector3::Cross(b.position - a.position, d.position - a.position);
            // Each corner's normal is on the side the triangle faces.
            for (const auto* v : {&a, &b, &d}) EXPECT_GT(Vector3::Dot(face, v->normal), 0) << "triangle " << t / 3;
            volume += Vector3::Dot(a.position, Vector3::Cross(b.position, d.position)) / 6.0;
        }
        // Wound outwards, the signed volume is the solid's volume (within its facets; a few
        // pixels wide, those cut deeper).
        if (c.volume > 0) {
            EXPECT_NEAR(volume, c.volume, c.volume * (full ? 0.03 : 0.25));
        }
    }
}

TEST_P(MeshShapes, SolidsAreClosedAndSurfacesOpen) {
    const MeshCase& c = GetParam();
    for (MeshDetail detail : Details(c.shape)) {
        SCOPED_TRACE(::testing::Message() << detail.segments << " segments, " << detail.bevelSteps << " steps");
        MeshData m = MeshBuilder::Build(c.shape, detail);
        // Every edge of a closed, consistently wound surface is walked once each way.
        std::map<std::pair<Key, Key>, int> edges;
        for (std::size_t t = 0; t < m.indices.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                Key a = Weld(m.vertices[m.indices[t + k]].position);
                Key b = Weld(m.vertices[m.indices[t + (k + 1) % 3]].position);
                ++edges[{a, b}];
            }
        int unmatched = 0;
        for (const auto& [e, n] : edges)
            if (n != 1 || !edges.count({e.second, e.first}) || edges.at({e.second, e.first}) != 1) ++unmatched;
        if (c.volume > 0)
            EXPECT_EQ(unmatched, 0);
        else
            EXPECT_GT(unmatched, 0);  // an open surface has a border
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MeshShapes,
    ::testing::Values(
        MeshCase{"Box", MeshShape::Box({1, 2, 3}), {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}, 6},
        MeshCase{"FlatBox",
                 MeshShape::Box({1.1f, 1.1f, 0.16f}),
                 {-0.55f, -0.55f, -0.08f},
                 {0.55f, 0.55f, 0.08f},
                 1.1f * 1.1f * 0.16f},
        MeshCase{"Cylinder", MeshShape::Cylinder(0.5f, 2), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi * 0.25f * 2},
        MeshCase{"Sphere", MeshShape::Sphere(0.7f), {-0.7f, -0.7f, -0.7f}, {0.7f, 0.7f, 0.7f}, 4.0f / 3 * kPi * 0.343f},
        MeshCase{"Prism",
                 MeshShape::TriangularPrism(kTriangle[0], kTriangle[1], kTriangle[2], 0.4f),
                 {-0.5f, -0.5f, -0.2f},
                 {0.5f, 0.5f, 0.2f},
                 0.5f * 0.4f},
        MeshCase{"PrismWoundTheOtherWay",
                 MeshShape::TriangularPrism({0, 0}, {0, 1}, {2, 0}, 1),
                 {0, 0, -0.5f},
                 {2, 1, 0.5f},
                 1},
        MeshCase{"Pipe", MeshShape::Pipe(0.5f, 0.4f, 2), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi*(0.25f - 0.16f) * 2},
        MeshCase{"SolidBar", MeshShape::Pipe(0.3f, 0, 1), {-0.3f, -0.5f, -0.3f}, {0.3f, 0.5f, 0.3f}, kPi * 0.09f},
        MeshCase{"QuarterBend",
                 MeshShape::PipeBend(0.1f, 0.05f, 1, 90),
                 {0, 0, -0.1f},
                 {1.1f, 1.1f, 0.1f},
                 kPi*(0.01f - 0.0025f) * (kPi / 2)},
        MeshCase{"BendClockwise",
                 MeshShape::PipeBend(0.1f, 0, 1, -90),
                 {0, -1.1f, -0.1f},
                 {1.1f, 0, 0.1f},
                 kPi * 0.01f * (kPi / 2)},
        MeshCase{"Quad", MeshShape::Quad(2, 1), {-1, -0.5f, 0}, {1, 0.5f, 0}, 0},
        MeshCase{"Tray", MeshShape::Tray({2, 1, 0.4f}, 0.2f, 0.1f, 0.2f), {-1, -0.5f, -0.2f}, {1, 0.5f, 0.2f}, 0},
        MeshCase{
            "Tile", MeshShape::Tray({0.8f, 0.8f, 0.1f}, 0.15f, 0, 0), {-0.4f, -0.4f, -0.05f}, {0.4f, 0.4f, 0.05f}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct DetailCase {
    const char* name;
    MeshShape shape;
    float pixelsPerUnit;
    bool coarser;  // than the shape's own detail
};

std::ostream& operator<<(std::ostream& os, const DetailCase& c) {
    return os << c.name;
}

class MeshDetails : public ::testing::TestWithParam<DetailCase> {};

// How far inside a rounded box (a sphere when the inner box is a point) a point lies.
float Gap(Vector3 p, Vector3 inner, float radius) {
    Vector3 core{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                 std::clamp(p.z, -inner.z, inner.z)};
    return radius - (p - core).magnitude();
}

TEST_P(MeshDetails, AMeshOnTheScreenStaysWithinAThirdOfAPixelOfItsCurve) {
    const DetailCase& c = GetParam();
    MeshDetail detail = MeshBuilder::DetailFor(c.shape, c.pixelsPerUnit);
    MeshData m = MeshBuilder::Build(c.shape, detail);
    MeshData full = MeshBuilder::Build(c.shape);
    EXPECT_EQ(m.indices.size() < full.indices.size(), c.coarser);
    EXPECT_EQ(detail == MeshBuilder::FullDetail(c.shape), !c.coarser);
    Vector3 inner;
    float radius = c.shape.radius;
    if (c.shape.kind == MeshKind::Box) {
        // The box's rounding, as the builder makes it.
        Vector3 s = c.shape.size;
        radius = std::min(std::min({s.x, s.y, s.z}) * 0.25f, std::max({s.x, s.y, s.z}) * 0.06f);
        inner = s * 0.5f - Vector3{radius, radius, radius};
    }
    // The middle of every edge: the deepest a chord cuts into the curve it spans.
    float worst = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            Vector3 a = m.vertices[m.indices[t + k]].position, b = m.vertices[m.indices[t + (k + 1) % 3]].position;
            worst = std::max(worst, Gap((a + b) * 0.5f, inner, radius));
        }
    // Close up, a shape's own detail is all there is.
    if (c.coarser) {
        EXPECT_LE(worst * c.pixelsPerUnit, 0.3f + 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(OnTheScreen, MeshDetails,
                         ::testing::Values(DetailCase{"PinHeadFewPixels", MeshShape::Sphere(0.075f), 60, true},
                                           DetailCase{"BallMidSized", MeshShape::Sphere(0.2f), 60, true},
                                           DetailCase{"SphereFillingTheScreen", MeshShape::Sphere(1), 400, false},
                                           DetailCase{"SmallBox", MeshShape::Box({0.8f, 0.8f, 0.3f}), 40, true},
                                           DetailCase{"BoxClose", MeshShape::Box({0.8f, 0.8f, 0.3f}), 200, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A rail's bend a few pixels across takes fewer steps along its sweep than up close, and still
// keeps every edge within a third of a pixel of the true tube.
TEST(MeshBuilder, ABendOnTheScreenTakesTheStepsItsCurveNeeds) {
    const MeshShape bend = MeshShape::PipeBend(0.04f, 0, 0.5f, 90);
    const float pixelsPerUnit = 50;
    const MeshDetail detail = MeshBuilder::DetailFor(bend, pixelsPerUnit);
    EXPECT_LT(detail.sweepSegments, MeshBuilder::FullDetail(bend).sweepSegments);
    const MeshData m = MeshBuilder::Build(bend, detail);
    EXPECT_LT(m.indices.size(), MeshBuilder::Build(bend).indices.size());
    // How far inside the tube's wall a point lies.
    auto inside = [](Vector3 p) { return 0.04f - std::hypot(std::hypot(p.x, p.y) - 0.5f, p.z); };
    float worst = 0;
    int edges = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const Vector3 a = m.vertices[m.indices[t + k]].position,
                          b = m.vertices[m.indices[t + (k + 1) % 3]].position;
            // The wall's own edges; the flat end caps are left aside.
            if (std::fabs(inside(a)) > 1e-4f || std::fabs(inside(b)) > 1e-4f) continue;
            worst = std::max(worst, inside((a + b) * 0.5f));
            ++edges;
        }
    EXPECT_GT(edges, 0);
    EXPECT_LE(worst * pixelsPerUnit, 0.3f + 1e-3f);
}

// A tray's floor lies as deep as its recess below the rim, seen from the camera's side, and is
// shaded darker than the rim; a tile's top is flat and open to the light.
TEST(MeshBuilder, ATraySinksItsFloorAndShadesItAndATileIsFlat) {
    MeshData tray = MeshBuilder::Tray({2, 2, 0.4f}, 0.3f, 0.2f, 0.15f, 24);
    float rimShade = 0, floorShade = 1, floorZ = -1;
    for (const auto& v : tray.vertices) {
        if (v.normal.z > -0.999f) continue;  // only the faces towards the camera
        const bool middle = std::fabs(v.position.x) < 0.7f && std::fabs(v.position.y) < 0.7f;
        if (middle) {
            floorShade = std::min(floorShade, v.shade);
            floorZ = std::max(floorZ, v.position.z);
        } else if (std::fabs(v.position.z + 0.2f) < 1e-4f) {
            rimShade = std::max(rimShade, v.shade);
        }
    }
    EXPECT_NEAR(floorZ, -0.2f + 0.15f, 1e-4f);
    EXPECT_LT(floorShade, rimShade);
    MeshData tile = MeshBuilder::Tray({1, 1, 0.2f}, 0.2f, 0, 0, 24);
    for (const auto& v : tile.vertices)
        if (std::fabs(v.position.x) < 0.3f && std::fabs(v.position.y) < 0.3f) {
            EXPECT_NEAR(v.position.z, -0.1f, 1e-4f);
            EXPECT_EQ(v.shade, 1.0f);
        }
}

TEST(MeshBuilder, APipeIsHollowAndAQuadFacesTheCamera) {
    MeshData pipe = MeshBuilder::Pipe(0.5f, 0.4f, 2, 24);
    for (const auto& v : pipe.vertices) {
        float r = std::hypot(v.position.x, v.position.z);
        EXPECT_TRUE(std::fabs(r - 0.4f) < 1e-4f || std::fabs(r - 0.5f) < 1e-4f) << r;
    }
    MeshData quad = MeshBuilder::Quad(1, 1);
    EXPECT_TRUE(quad.doubleSided);
    for (const auto& v : quad.vertices) EXPECT_EQ(v.normal, Vector3::back());
    EXPECT_FALSE(pipe.doubleSided);
}

}  // namespace
}  // namespace rg
