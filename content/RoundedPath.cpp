#include "content/RoundedPath.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace rg {

namespace {

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Vector2 Unit(Vector2 v) {
    const float l = Length(v);
    return l > 0 ? Vector2{v.x / l, v.y / l} : Vector2{0, 0};
}

// Left of a direction.
Vector2 Left(Vector2 d) {
    return {-d.y, d.x};
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

float Degrees(Vector2 v) {
    return std::atan2(v.y, v.x) * Mathf::Rad2Deg;
}

RoundedPath::Piece Straight(Vector2 from, Vector2 to) {
    RoundedPath::Piece p;
    p.from = from;
    p.to = to;
    return p;
}

}  // namespace

std::vector<Vector2> RoundedPath::Corners(const std::vector<Vector2>& points) {
    std::vector<Vector2> kept;
    for (Vector2 p : points) {
        if (!kept.empty() && Length(p - kept.back()) < 1e-4f) continue;
        // The last kept point is dropped when it lies on the straight line from the one
        // before it to this one.
        if (kept.size() >= 2) {
            const Vector2 a = Unit(kept.back() - kept[kept.size() - 2]), b = Unit(p - kept.back());
            if (std::fabs(Cross(a, b)) < 1e-4f && Dot(a, b) > 0) kept.pop_back();
        }
        kept.push_back(p);
    }
    return kept;
}

std::vector<RoundedPath::Piece> RoundedPath::Pieces(const std::vector<Vector2>& points, float cornerRadius,
                                                    float offset) {
    const std::vector<Vector2> p = Corners(points);
    std::vector<Piece> pieces;
    if (p.size() < 2) return pieces;
    // Where each run starts and ends on the path, after the rounding of the corners at its ends.
    Vector2 start = p.front() + Left(Unit(p[1] - p[0])) * offset;
    for (std::size_t i = 1; i < p.size(); ++i) {
        const Vector2 a = Unit(p[i] - p[i - 1]);
        const Vector2 side = Left(a) * offset;
        if (i + 1 == p.size()) {
            pieces.push_back(Straight(start, p[i] + side));
            break;
        }
        const Vector2 b = Unit(p[i + 1] - p[i]);
        const float turn = std::atan2(Cross(a, b), Dot(a, b));  // signed, left positive
        if (std::fabs(turn) > Mathf::PI * 0.99f) {
            // A turn back: the run goes to the corner and the next comes away from it.
            pieces.push_back(Straight(start, p[i] + side));
            start = p[i] + Left(b) * offset;
            continue;
        }
        // The rounding's tangent points lie this far from the corner along both runs.
        const float room = std::min(Length(p[i] - p[i - 1]), Length(p[i + 1] - p[i])) * 0.5f;
        const float tangent = std::min(cornerRadius * std::tan(std::fabs(turn) / 2), room);
        const float radius = tangent / std::tan(std::fabs(turn) / 2);
        const float sign = turn > 0 ? 1.0f : -1.0f;
        const Vector2 centre = p[i] - a * tangent + Left(a) * (radius * sign);
        const Vector2 in = p[i] - a * tangent + side, out = p[i] + b * tangent + Left(b) * offset;
        pieces.push_back(Straight(start, in));
        Piece arc;
        arc.arc = true;
        arc.centre = centre;
        arc.radius = std::max(radius - offset * sign, 0.0f);
        arc.startDegrees = Degrees(in - centre);
        arc.sweepDegrees = turn * Mathf::Rad2Deg;
        arc.from = in;
        arc.to = out;
        pieces.push_back(arc);
        start = out;
    }
    // Runs cut to nothing by their corners' rounding are left out.
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const Piece& q) { return !q.arc && Length(q.to - q.from) < 1e-4f; }),
                 pieces.end());
    return pieces;
}

}  // namespace rg
