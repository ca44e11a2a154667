#pragma once

#include <vector>

#include "platform/math/Vector2.h"

namespace rg {

// A path of straight runs between points with its corners rounded, cut into the pieces a mesh
// can follow: straight runs and arcs. Taken at an offset beside the path (to the left of the
// way it goes when positive) it gives the rails of a track or the line of a pipe's wall.
class RoundedPath {
public:
    struct Piece {
        bool arc = false;
        // A straight run.
        Vector2 from, to;
        // An arc: its centre and radius, the angle of its start and its sweep, in degrees,
        // counter-clockwise when positive (x right, y up).
        Vector2 centre;
        float radius = 0;
        float startDegrees = 0, sweepDegrees = 0;
    };

    // Points that repeat or lie on the line through their neighbours are passed over; a corner
    // is rounded to cornerRadius at the path itself, less where its runs are too short for it,
    // and a turn back on itself stays a sharp corner.
    static std::vector<Piece> Pieces(const std::vector<Vector2>& points, float cornerRadius, float offset);
    // The points that make the path's corners, the ends included.
    static std::vector<Vector2> Corners(const std::vector<Vector2>& points);
};

}  // namespace rg
