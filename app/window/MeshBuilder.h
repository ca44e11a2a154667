#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/MeshShape.h"

namespace rg {

// Triangles of a procedural mesh: interleaved position, normal and shade per vertex. The shade
// darkens the surface's colour where little light reaches (the floor of a recess, the foot of
// a wall), 1 in the open.
struct MeshData {
    struct Vertex {
        Vector3 position;
        Vector3 normal;
        float shade = 1;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Seen from both sides (a quad); closed meshes are drawn with back faces culled.
    bool doubleSided = false;

    Vector3 Min() const;
    Vector3 Max() const;
};

// How finely a mesh is built: segments around a round shape, steps across a box's rounded
// edge, and segments of a whole turn along a bent pipe. A shape's own figures are its finest
// detail.
struct MeshDetail {
    int segments = 24;
    int bevelSteps = 2;
    int sweepSegments = 48;

    bool operator==(const MeshDetail&) const = default;
};

// Builds the mesh of a MeshShape in object-local units, centred on the origin. Boxes get a
// small rounded bevel so that their edges catch the light. Every triangle is wound
// counter-clockwise around its outward normal (right-hand rule in local coordinates).
//
// A bent pipe turns about the +z axis through the origin, the centre of the turn: it starts
// at (bendRadius, 0, 0) heading +y and sweeps bendAngle degrees, counter-clockwise as the
// camera sees it (towards -x) when positive.
class MeshBuilder {
public:
    static MeshData Build(const MeshShape& shape);
    static MeshData Build(const MeshShape& shape, MeshDetail detail);
    // The shape's finest detail.
    static MeshDetail FullDetail(const MeshShape& shape);
    // The coarsest detail that looks the same where one local unit of the shape covers that
    // many pixels: its outline stays within a fraction of a pixel of the true curve.
    static MeshDetail DetailFor(const MeshShape& shape, float pixelsPerUnit);

    // No bevel steps make sharp edges.
    static MeshData Box(Vector3 size, int bevelSteps = 2);
    static MeshData Cylinder(float radius, float height, int segments);
    static MeshData Sphere(float radius, int segments);
    static MeshData TriangularPrism(const Vector2 corners[3], float depth);
    static MeshData Pipe(float outerRadius, float innerRadius, float length, int segments);
    static MeshData PipeBend(float outerRadius, float innerRadius, float bendRadius, float bendAngle, int segments,
                             int sweepSegments = 48);
    static MeshData Quad(float width, float height);
    // A rounded slab whose front faces -z: the outer wall, a bevelled rim, and an inner wall
    // down to a floor that is darker at its edges; no recess makes a tile with a bevelled top.
    // Its back is never seen and left open.
    static MeshData Tray(Vector3 size, float cornerRadius, float rim, float recess, int segments);
};

}  // namespace rg
