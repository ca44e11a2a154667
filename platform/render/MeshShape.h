#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace rg {

// Which procedural mesh a renderer draws, centred on its object's origin.
enum class MeshKind { Box, Cylinder, Sphere, TriangularPrism, PipeSegment, Quad, Tray };

// The kind of a procedural mesh with its size parameters (object-local units).
struct MeshShape {
    MeshKind kind = MeshKind::Box;
    // Box: edge lengths. Quad: width and height (x, y), facing -z (the camera). Tray: its
    // outline (x, y) and thickness (z).
    Vector3 size{1, 1, 1};
    // Cylinder, Sphere, PipeSegment (outer radius). Tray: the rounding of its corners.
    float radius = 0.5f;
    // Tray: the width of the raised rim around its floor, and how deep the floor lies below
    // the rim's top (0: a flat tile with a rounded edge).
    float rim = 0.1f;
    float recess = 0;
    // PipeSegment: the bore; 0 makes a solid bar.
    float innerRadius = 0.4f;
    // Cylinder: along y. PipeSegment: length of a straight segment (bendAngle 0).
    float height = 1;
    // PipeSegment: bend in degrees about +z (0 straight along y); the bend's centre line runs
    // at bendRadius from the centre of the turn.
    float bendAngle = 0;
    float bendRadius = 1;
    // TriangularPrism: the triangle in the x-y plane, extruded along z by size.z.
    Vector2 corners[3] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}};
    // Round shapes: segments around the axis.
    int segments = 24;

    static MeshShape Box(Vector3 size) {
        MeshShape m;
        m.kind = MeshKind::Box;
        m.size = size;
        return m;
    }
    static MeshShape Cylinder(float radius, float height) {
        MeshShape m;
        m.kind = MeshKind::Cylinder;
        m.radius = radius;
        m.height = height;
        return m;
    }
    static MeshShape Sphere(float radius) {
        MeshShape m;
        m.kind = MeshKind::Sphere;
        m.radius = radius;
        return m;
    }
    static MeshShape TriangularPrism(Vector2 a, Vector2 b, Vector2 c, float depth) {
        MeshShape m;
        m.kind = MeshKind::TriangularPrism;
        m.corners[0] = a;
        m.corners[1] = b;
        m.corners[2] = c;
        m.size = {1, 1, depth};
        return m;
    }
    static MeshShape Pipe(float outerRadius, float innerRadius, float length) {
        MeshShape m;
        m.kind = MeshKind::PipeSegment;
        m.radius = outerRadius;
        m.innerRadius = innerRadius;
        m.height = length;
        return m;
    }
    static MeshShape PipeBend(float outerRadius, float innerRadius, float bendRadius, float bendAngle) {
        MeshShape m = Pipe(outerRadius, innerRadius, 0);
        m.bendRadius = bendRadius;
        m.bendAngle = bendAngle;
        return m;
    }
    // A rounded slab facing -z: a rim round a sunken floor, or with no recess a tile.
    static MeshShape Tray(Vector3 size, float cornerRadius, float rim, float recess) {
        MeshShape m;
        m.kind = MeshKind::Tray;
        m.size = size;
        m.radius = cornerRadius;
        m.rim = rim;
        m.recess = recess;
        return m;
    }
    static MeshShape Quad(float width, float height) {
        MeshShape m;
        m.kind = MeshKind::Quad;
        m.size = {width, height, 0};
        return m;
    }
};

}  // namespace rg
