#include "app/window/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/math/Mathf.h"

namespace rg {

namespace {

// Appends vertices and triangles, winding each triangle around the normals of its corners so
// that no generator has to get the order right by hand.
struct Writer {
    MeshData& mesh;

    std::uint32_t Vertex(Vector3 p, Vector3 n, float shade = 1) {
        mesh.vertices.push_back({p, n, shade});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& va = mesh.vertices[a];
        const auto& vb = mesh.vertices[b];
        const auto& vc = mesh.vertices[c];
        Vector3 face = Vector3::Cross(vb.position - va.position, vc.position - va.position);
        if (face.sqrMagnitude() < 1e-14f) return;  // degenerate (a pole or a zero radius)
        if (Vector3::Dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // a-b-c-d around a quad.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Joins two rings of equal size into a band of quads.
    void Band(std::uint32_t ringA, std::uint32_t ringB, int count) {
        for (int i = 0; i < count - 1; ++i) Quad(ringA + i, ringA + i + 1, ringB + i + 1, ringB + i);
    }
};

int Segments(int requested) {
    return std::clamp(requested, 3, 256);
}

// The radius of a box's rounded edges.
float BevelRadius(Vector3 size) {
    Vector3 a{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    return std::min(std::min({a.x, a.y, a.z}) * 0.25f, std::max({a.x, a.y, a.z}) * 0.06f);
}

// How far (in pixels) a mesh may cut inside the curve it stands for: a third of a pixel does
// not show on the screen.
constexpr float kOutlineTolerance = 0.3f;

// The most segments of a circle of that many pixels' radius that a surface curved both ways
// (a sphere) needs: the middle of a facet spanning two segments each way, as deep as
// 1 - cos² of half a segment's angle, stays within the tolerance.
int SegmentsOnScreen(float radiusPixels) {
    float cosHalf = std::sqrt(std::max(0.0f, 1 - kOutlineTolerance / std::max(radiusPixels, 1e-3f)));
    return static_cast<int>(std::ceil(Mathf::PI / std::acos(std::min(cosHalf, 0.99999f))));
}

// Cut points of one axis of a rounded box: the rounding zone at each end, the flat middle.
std::vector<float> AxisStops(float half, float radius, int steps) {
    std::vector<float> stops;
    if (radius <= 0) return {-half, half};
    for (int k = 0; k <= steps; ++k) stops.push_back(-half + radius * k / steps);
    for (int k = steps; k >= 0; --k) stops.push_back(half - radius * k / steps);
    return stops;
}

// A ring of the circle of radius r around the y axis at height y, normals pointing out (or in).
std::uint32_t RingY(Writer& w, float r, float y, int segments, float normalSign, Vector3 normalOverride = {},
                    bool useOverride = false) {
    std::uint32_t first = static_cast<std::uint32_t>(w.mesh.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * Mathf::PI * i / segments;
        Vector3 dir{std::cos(a), 0, std::sin(a)};
        w.Vertex({dir.x * r, y, dir.z * r}, useOverride ? normalOverride : dir * normalSign);
    }
    return first;
}

void Disc(Writer& w, float r, float y, int segments, Vector3 normal) {
    std::uint32_t centre = w.Vertex({0, y, 0}, normal);
    std::uint32_t ring = RingY(w, r, y, segments, 1, normal, true);
    for (int i = 0; i < segments; ++i) w.Triangle(centre, ring + i, ring + i + 1);
}

}  // namespace

Vector3 MeshData::Min() const {
    if (vertices.empty()) return {};
    Vector3 m = vertices[0].position;
    for (const auto& v : vertices)
        m = {std::min(m.x, v.position.x), std::min(m.y, v.position.y), std::min(m.z, v.position.z)};
    return m;
}

Vector3 MeshData::Max() const {
    if (vertices.empty()) return {};
    Vector3 m = vertices[0].position;
    for (const auto& v : vertices)
        m = {std::max(m.x, v.position.x), std::max(m.y, v.position.y), std::max(m.z, v.position.z)};
    return m;
}

MeshDetail MeshBuilder::FullDetail(const MeshShape& s) {
    return {Segments(s.segments), 2, 48};
}

MeshDetail MeshBuilder::DetailFor(const MeshShape& s, float pixelsPerUnit) {
    MeshDetail full = FullDetail(s);
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return full;
    MeshDetail d = full;
    switch (s.kind) {
        case MeshKind::Box: {
            // One step takes each half of a rounded edge (45 degrees) in one chord; at a corner,
            // curved both ways, a facet's middle lies 1 - cos²(22.5°) of the radius inside.
            const float cornerDepth = 1 - std::cos(Mathf::PI / 8) * std::cos(Mathf::PI / 8);
            if (BevelRadius(s.size) * pixelsPerUnit * cornerDepth <= kOutlineTolerance) d.bevelSteps = 1;
            break;
        }
        case MeshKind::Tray:
        case MeshKind::Cylinder:
        case MeshKind::Sphere:
        case MeshKind::PipeSegment: {
            // An even count, at least eight, so that a round shape stays round and symmetric.
            int n = SegmentsOnScreen(std::fabs(s.radius) * pixelsPerUnit);
            n = std::max(8, (n + 1) / 2 * 2);
            d.segments = std::min(full.segments, n);
            if (s.kind == MeshKind::PipeSegment && s.bendAngle != 0) {
                // Along a bend, the outer side's curve decides.
                const int along = SegmentsOnScreen((std::fabs(s.bendRadius) + std::fabs(s.radius)) * pixelsPerUnit);
                d.sweepSegments = std::min(full.sweepSegments, std::max(8, (along + 1) / 2 * 2));
            }
            break;
        }
        case MeshKind::TriangularPrism:
        case MeshKind::Quad:
            break;
    }
    return d;
}

MeshData MeshBuilder::Build(const MeshShape& s) {
    return Build(s, FullDetail(s));
}

MeshData MeshBuilder::Build(const MeshShape& s, MeshDetail detail) {
    const int n = detail.segments;
    switch (s.kind) {
        case MeshKind::Box:
            return Box(s.size, detail.bevelSteps);
        case MeshKind::Cylinder:
            return Cylinder(s.radius, s.height, n);
        case MeshKind::Sphere:
            return Sphere(s.radius, n);
        case MeshKind::TriangularPrism:
            return TriangularPrism(s.corners, s.size.z);
        case MeshKind::PipeSegment:
            if (s.bendAngle != 0)
                return PipeBend(s.radius, s.innerRadius, s.bendRadius, s.bendAngle, n, detail.sweepSegments);
            return Pipe(s.radius, s.innerRadius, s.height, n);
        case MeshKind::Quad:
            return Quad(s.size.x, s.size.y);
        case MeshKind::Tray:
            return Tray(s.size, s.radius, s.rim, s.recess, n);
    }
    return {};
}

MeshData MeshBuilder::Box(Vector3 size, int bevelSteps) {
    MeshData mesh;
    Writer w{mesh};
    Vector3 half{std::fabs(size.x) / 2, std::fabs(size.y) / 2, std::fabs(size.z) / 2};
    float radius = bevelSteps > 0 ? BevelRadius(size) : 0;
    // Every face is a grid over the box's surface whose points are pulled onto a box with
    // rounded edges: the point's nearest point on the inner box plus the radius outwards.
    const int steps = radius > 0 ? std::clamp(bevelSteps, 1, 8) : 1;
    Vector3 inner{half.x - radius, half.y - radius, half.z - radius};
    std::vector<float> stops[3] = {AxisStops(half.x, radius, steps), AxisStops(half.y, radius, steps),
                                   AxisStops(half.z, radius, steps)};
    // Where faces meet on the rounding their grid points coincide, normals and all: those are
    // shared, so that each is shaded once.
    std::map<std::tuple<long, long, long>, std::uint32_t> seen;
    auto vertex = [&](Vector3 p, Vector3 n) {
        auto key = std::make_tuple(std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f));
        auto [it, added] = seen.try_emplace(key, 0);
        if (added || Vector3::Dot(mesh.vertices[it->second].normal, n) < 0.9999f) {
            std::uint32_t i = w.Vertex(p, n);
            if (added) it->second = i;
            return i;
        }
        return it->second;
    };
    std::vector<std::uint32_t> grid;
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            grid.clear();
            int nu = static_cast<int>(stops[u].size()), nv = static_cast<int>(stops[v].size());
            for (int j = 0; j < nv; ++j)
                for (int i = 0; i < nu; ++i) {
                    Vector3 p;
                    p[axis] = side * half[axis];
                    p[u] = stops[u][i];
                    p[v] = stops[v][j];
                    Vector3 core{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                                 std::clamp(p.z, -inner.z, inner.z)};
                    Vector3 n = (p - core).normalized();
                    if (radius <= 0 || n.sqrMagnitude() == 0) {
                        n = {};
                        n[axis] = side;
                    }
                    grid.push_back(vertex(radius > 0 ? core + n * radius : p, n));
                }
            for (int j = 0; j + 1 < nv; ++j)
                for (int i = 0; i + 1 < nu; ++i) {
                    const std::uint32_t* a = &grid[j * nu + i];
                    w.Quad(a[0], a[1], a[1 + nu], a[nu]);
                }
        }
    }
    return mesh;
}

MeshData MeshBuilder::Cylinder(float radius, float height, int segments) {
    MeshData mesh;
    Writer w{mesh};
    int n = Segments(segments);
    float h = std::fabs(height) / 2;
    std::uint32_t bottom = RingY(w, radius, -h, n, 1);
    std::uint32_t top = RingY(w, radius, h, n, 1);
    w.Band(bottom, top, n + 1);
    Disc(w, radius, h, n, Vector3::up());
    Disc(w, radius, -h, n, Vector3::down());
    return mesh;
}

MeshData MeshBuilder::Sphere(float radius, int segments) {
    MeshData mesh;
    Writer w{mesh};
    int n = Segments(segments);
    int rings = std::max(2, n / 2);
    std::uint32_t first = 0;
    for (int r = 0; r <= rings; ++r) {
        float polar = Mathf::PI * r / rings;
        for (int i = 0; i <= n; ++i) {
            float a = 2 * Mathf::PI * i / n;
            Vector3 dir{std::sin(polar) * std::cos(a), -std::cos(polar), std::sin(polar) * std::sin(a)};
            w.Vertex(dir * radius, dir);
        }
    }
    for (int r = 0; r < rings; ++r) w.Band(first + r * (n + 1), first + (r + 1) * (n + 1), n + 1);
    return mesh;
}

MeshData MeshBuilder::TriangularPrism(const Vector2 corners[3], float depth) {
    MeshData mesh;
    Writer w{mesh};
    float d = std::fabs(depth) / 2;
    Vector2 c[3] = {corners[0], corners[1], corners[2]};
    // Counter-clockwise in the x-y plane, so that the side normals below point outwards.
    float turn = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
    if (turn < 0) std::swap(c[1], c[2]);
    for (float side : {-1.0f, 1.0f}) {
        Vector3 n{0, 0, side};
        std::uint32_t a = w.Vertex({c[0].x, c[0].y, side * d}, n);
        std::uint32_t b = w.Vertex({c[1].x, c[1].y, side * d}, n);
        std::uint32_t e = w.Vertex({c[2].x, c[2].y, side * d}, n);
        w.Triangle(a, b, e);
    }
    for (int i = 0; i < 3; ++i) {
        Vector2 p = c[i], q = c[(i + 1) % 3];
        Vector3 n = Vector3{q.y - p.y, -(q.x - p.x), 0}.normalized();
        std::uint32_t a = w.Vertex({p.x, p.y, -d}, n);
        std::uint32_t b = w.Vertex({q.x, q.y, -d}, n);
        std::uint32_t e = w.Vertex({q.x, q.y, d}, n);
        std::uint32_t f = w.Vertex({p.x, p.y, d}, n);
        w.Quad(a, b, e, f);
    }
    return mesh;
}

MeshData MeshBuilder::Pipe(float outerRadius, float innerRadius, float length, int segments) {
    if (innerRadius <= 0 || innerRadius >= outerRadius) return Cylinder(outerRadius, length, segments);
    MeshData mesh;
    Writer w{mesh};
    int n = Segments(segments);
    float h = std::fabs(length) / 2;
    std::uint32_t ob = RingY(w, outerRadius, -h, n, 1);
    std::uint32_t ot = RingY(w, outerRadius, h, n, 1);
    w.Band(ob, ot, n + 1);
    std::uint32_t ib = RingY(w, innerRadius, -h, n, -1);
    std::uint32_t it = RingY(w, innerRadius, h, n, -1);
    w.Band(ib, it, n + 1);
    for (float side : {-1.0f, 1.0f}) {
        Vector3 nrm{0, side, 0};
        std::uint32_t outer = RingY(w, outerRadius, side * h, n, 1, nrm, true);
        std::uint32_t inner = RingY(w, innerRadius, side * h, n, 1, nrm, true);
        w.Band(outer, inner, n + 1);
    }
    return mesh;
}

MeshData MeshBuilder::PipeBend(float outerRadius, float innerRadius, float bendRadius, float bendAngle, int segments,
                               int sweepSegments) {
    MeshData mesh;
    Writer w{mesh};
    int around = Segments(segments);
    float sweep = bendAngle * Mathf::Deg2Rad;
    int along = std::clamp(static_cast<int>(std::ceil(std::fabs(bendAngle) / 360 * Segments(sweepSegments))), 2, 96);
    bool hollow = innerRadius > 0 && innerRadius < outerRadius;
    // Ring of the tube's cross-section at a point of the sweep.
    auto ring = [&](float phi, float r, float normalSign) {
        std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
        Vector3 radial{std::cos(phi), std::sin(phi), 0};
        Vector3 centre = radial * bendRadius;
        for (int i = 0; i <= around; ++i) {
            float psi = 2 * Mathf::PI * i / around;
            Vector3 dir = radial * std::cos(psi) + Vector3{0, 0, std::sin(psi)};
            w.Vertex(centre + dir * r, dir * normalSign);
        }
        return first;
    };
    auto wall = [&](float r, float normalSign) {
        std::uint32_t prev = ring(0, r, normalSign);
        for (int k = 1; k <= along; ++k) {
            std::uint32_t next = ring(sweep * k / along, r, normalSign);
            w.Band(prev, next, around + 1);
            prev = next;
        }
    };
    wall(outerRadius, 1);
    if (hollow) wall(innerRadius, -1);
    // The two open ends face away from the sweep.
    for (float phi : {0.0f, sweep}) {
        float dirSign = (phi == 0 ? -1.0f : 1.0f) * (sweep < 0 ? -1.0f : 1.0f);
        Vector3 tangent = Vector3{-std::sin(phi), std::cos(phi), 0} * dirSign;
        Vector3 radial{std::cos(phi), std::sin(phi), 0};
        Vector3 centre = radial * bendRadius;
        std::uint32_t outer = static_cast<std::uint32_t>(mesh.vertices.size());
        for (int i = 0; i <= around; ++i) {
            float psi = 2 * Mathf::PI * i / around;
            w.Vertex(centre + (radial * std::cos(psi) + Vector3{0, 0, std::sin(psi)}) * outerRadius, tangent);
        }
        if (hollow) {
            std::uint32_t inner = static_cast<std::uint32_t>(mesh.vertices.size());
            for (int i = 0; i <= around; ++i) {
                float psi = 2 * Mathf::PI * i / around;
                w.Vertex(centre + (radial * std::cos(psi) + Vector3{0, 0, std::sin(psi)}) * innerRadius, tangent);
            }
            w.Band(outer, inner, around + 1);
        } else {
            std::uint32_t c = w.Vertex(centre, tangent);
            for (int i = 0; i < around; ++i) w.Triangle(c, outer + i, outer + i + 1);
        }
    }
    return mesh;
}

MeshData MeshBuilder::Quad(float width, float height) {
    MeshData mesh;
    mesh.doubleSided = true;
    Writer w{mesh};
    float hx = width / 2, hy = height / 2;
    Vector3 n = Vector3::back();
    std::uint32_t a = w.Vertex({-hx, -hy, 0}, n);
    std::uint32_t b = w.Vertex({hx, -hy, 0}, n);
    std::uint32_t c = w.Vertex({hx, hy, 0}, n);
    std::uint32_t d = w.Vertex({-hx, hy, 0}, n);
    w.Quad(a, b, c, d);
    return mesh;
}

MeshData MeshBuilder::Tray(Vector3 size, float cornerRadius, float rim, float recess, int segments) {
    MeshData mesh;
    Writer w{mesh};
    const float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2, t = std::fabs(size.z);
    const float front = -t / 2, back = t / 2;
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(hx, hy));
    rim = std::clamp(rim, 0.0f, std::min(hx, hy) * 0.9f);
    recess = std::clamp(recess, 0.0f, t * 0.9f);
    const float bevel = std::min({rim > 0 ? rim * 0.35f : hx, t * 0.3f, std::min(hx, hy) * 0.2f});
    const int perCorner = std::max(2, Segments(segments) / 4);
    // One loop of the outline drawn in from the outer edge by inset at depth z; the normal is
    // outward by out and towards the camera by toward. The first point comes again at the end.
    auto ring = [&](float inset, float z, float out, float toward, float shade) {
        const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
        const float ix = std::max(hx - inset, 1e-4f), iy = std::max(hy - inset, 1e-4f);
        const float r = std::min({std::max(radius - inset, radius * 0.3f), ix, iy});
        for (int q = 0; q < 4; ++q) {
            const float cx = (q == 0 || q == 3) ? ix - r : r - ix, cy = q < 2 ? iy - r : r - iy;
            for (int i = 0; i <= perCorner; ++i) {
                const float a = (q + static_cast<float>(i) / perCorner) * Mathf::PI / 2;
                const Vector3 dir{std::cos(a), std::sin(a), 0};
                const Vector3 n = (dir * out + Vector3{0, 0, -toward}).normalized();
                w.Vertex({cx + dir.x * r, cy + dir.y * r, z}, n, shade);
            }
        }
        w.Vertex(mesh.vertices[first].position, mesh.vertices[first].normal, shade);
        return first;
    };
    const int count = 4 * (perCorner + 1) + 1;
    // Neighbouring rings share their vertices, so that the bevels and the rim's top are shaded
    // round rather than faceted; the floor's edge starts a ring of its own.
    std::uint32_t prev = ring(0, back, 1, 0, 0.7f);
    auto next = [&](std::uint32_t r) {
        w.Band(prev, r, count);
        prev = r;
    };
    next(ring(0, front + bevel, 0.7f, 0.7f, 0.95f));
    next(ring(bevel, front, 0, 1, 1));
    float middleShade = 1;
    if (recess > 0 && rim > 0) {
        const float wall = std::min(bevel, recess * 0.5f);
        next(ring(rim, front + wall, -0.7f, 0.7f, 0.85f));
        next(ring(rim, front + recess, -1, 0, 0.4f));
        prev = ring(rim, front + recess, 0, 1, 0.45f);
        middleShade = 0.8f;
    }
    // The middle, fanned from its centre: a tile's top, or the floor brightening away from the
    // foot of its wall.
    const Vector3 centre{0, 0, mesh.vertices[prev].position.z};
    const std::uint32_t c = w.Vertex(centre, {0, 0, -1}, middleShade);
    for (int i = 0; i + 1 < count; ++i) w.Triangle(c, prev + i, prev + i + 1);
    return mesh;
}

}  // namespace rg
