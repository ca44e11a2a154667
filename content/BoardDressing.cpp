#include "content/BoardDressing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "content/LevelData.h"
#include "content/RoundedPath.h"
#include "content/TemplateParts.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rg {

namespace {

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

GameObject* Piece(const std::string& name, Vector3 at, float turnDegrees, const MeshShape& mesh, const Material& m,
                  GameObject* parent, Vector3 scale = Vector3::one()) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetPosition(at);
    g->transform()->SetEulerAngles({0, 0, turnDegrees});
    if (scale != Vector3::one()) g->transform()->SetLocalScale(scale);
    g->AddComponent<MeshRenderer>(mesh, m);
    return g;
}

// A bar of that radius along a run at depth z: a solid rod made one unit long and stretched.
void Rod(const std::string& name, Vector2 from, Vector2 to, float z, float radius, const Material& m,
         GameObject* parent) {
    const Vector2 d = to - from;
    const float length = Length(d);
    if (length < 1e-3f) return;
    const Vector2 mid = (from + to) * 0.5f;
    Piece(name, {mid.x, mid.y, z}, std::atan2(d.y, d.x) * Mathf::Rad2Deg - 90, MeshShape::Pipe(radius, 0, 1), m, parent,
          {1, length, 1});
}

void Arc(const std::string& name, const RoundedPath::Piece& p, float z, float radius, float bore, const Material& m,
         GameObject* parent) {
    if (p.radius <= 0) return;
    Piece(name, {p.centre.x, p.centre.y, z}, p.startDegrees,
          MeshShape::PipeBend(radius, bore, p.radius, p.sweepDegrees), m, parent);
}

}  // namespace

std::vector<Vector2> BoardDressing::TrackLine(const LevelData& level) {
    std::vector<Vector2> line;
    const FlapData* exit = nullptr;
    for (const FlapData& f : level.flaps) {
        if (f.exit)
            exit = &f;
        else if (line.empty())
            line.push_back(f.at);
    }
    for (const TurnData& t : level.turns) line.push_back(t.at);
    if (exit) {
        line.push_back(exit->at);
        // The hole that takes the balls past the exit flap, when it lies on the way on.
        const HoleData* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const HoleData& h : level.holes)
            if (float d = Length(h.at - exit->at); d < best) {
                best = d;
                nearest = &h;
            }
        if (nearest && best < 2 * level.board.cellSize && std::fabs(nearest->at.y - exit->at.y) < 1e-3f)
            line.push_back(nearest->at);
    }
    return line;
}

BoardDressing::Bounds BoardDressing::TrayInside(const LevelData& level) {
    const BoardData& b = level.board;
    const float half = b.cellSize / 2;
    Bounds r{b.origin - Vector2{half, half},
             b.origin + Vector2{(b.columns - 1) * b.cellSize + half, (b.rows - 1) * b.cellSize + half}};
    for (const TurnData& t : level.turns) {
        r.min = {std::min(r.min.x, t.at.x), std::min(r.min.y, t.at.y)};
        r.max = {std::max(r.max.x, t.at.x), std::max(r.max.y, t.at.y)};
    }
    // Room for the rails and the bumpers round the outermost turns.
    const float room = 0.35f * b.cellSize;
    r.min = r.min - Vector2{room, room};
    r.max = r.max + Vector2{room, room};
    return r;
}

void BoardDressing::Build(const LevelData& level, GameObject* pipe) {
    const BoardData& b = level.board;
    const float cell = b.cellSize;

    // The tray: a raised rim round a sunken floor, the sockets standing in it.
    const Bounds inside = TrayInside(level);
    const float rim = 0.25f * cell, front = b.socketDepth - 0.2f * cell, thickness = 0.5f * cell;
    const Vector2 size = inside.max - inside.min + Vector2{2 * rim, 2 * rim};
    const Vector2 mid = (inside.min + inside.max) * 0.5f;
    const Color& c0 = level.boardColor;
    const Material tray = TemplateParts::Mat({std::min(1.0f, c0.r * 1.7f + 0.04f), std::min(1.0f, c0.g * 1.7f + 0.04f),
                                              std::min(1.0f, c0.b * 1.6f + 0.05f), 1},
                                             0, 0.35f);
    Piece("Board plate", {mid.x, mid.y, front + thickness / 2}, 0,
          MeshShape::Tray({size.x, size.y, thickness}, 0.45f * cell, rim, 0.3f * cell), tray, nullptr);

    // The track: two rails beside the way the balls run, in front of the sockets' floors and
    // behind the shapes, so that they show across empty sockets and between shapes.
    GameObject* track = GameObject::Create("Track");
    const std::vector<Vector2> line = TrackLine(level);
    const float railZ = b.socketDepth - 0.1f * cell, railRadius = 0.042f * cell, gauge = 0.2f * cell,
                corner = 0.3f * cell;
    const Material rail = TemplateParts::Mat({0.62f, 0.68f, 0.82f, 1}, 0, 0.8f);
    for (float side : {gauge, -gauge})
        for (const RoundedPath::Piece& p : RoundedPath::Pieces(line, corner, side)) {
            if (p.arc)
                Arc("Rail bend", p, railZ, railRadius, 0, rail, track);
            else
                Rod("Rail", p.from, p.to, railZ, railRadius, rail, track);
        }
    // A lane is one thinner rail along its gap between the rows.
    for (const TurnData& lane : level.lanes) {
        const Vector2 half{lane.size.x / 2, 0};
        Rod("Lane rail", lane.at - half, lane.at + half, railZ, 0.6f * railRadius, rail, track);
    }
    // A bumper round the outside of every turn, where the ball is turned.
    const Material bumper = TemplateParts::Mat({1, 0.7f, 0.22f, 1}, 0.05f, 0.6f);
    for (float side : {gauge, -gauge})
        for (const RoundedPath::Piece& p : RoundedPath::Pieces(line, corner, side))
            if (p.arc && p.radius > corner) Arc("Turn bumper", p, railZ - 0.02f * cell, 0.07f * cell, 0, bumper, track);

    // The return pipe: glass runs with rounded elbows, a metal collar at each end of a run.
    const auto& c = level.pipe.corners;
    const float right = c[2].x + 0.1f, bottom = c[1].y - 0.1f, left = c[0].x, top = c[3].y + 0.15f;
    float highest = level.pipe.slots.empty() ? top : level.pipe.slots.front().y;
    for (Vector2 s : level.pipe.slots) highest = std::max(highest, s.y);
    GameObject* runs = GameObject::Create("Pipe runs");
    if (pipe) runs->transform()->SetParent(pipe->transform(), false);
    const Material glass = TemplateParts::Mat(level.pipeColor, 0.05f, 1);
    const Material collar = TemplateParts::Mat({0.82f, 0.86f, 0.95f, 1}, 0, 0.8f);
    const float outer = 0.24f, bore = 0.19f;
    for (const RoundedPath::Piece& p :
         RoundedPath::Pieces({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, highest}}, 0.45f, 0)) {
        if (p.arc) {
            Arc("Pipe elbow", p, 0, outer, bore, glass, runs);
            continue;
        }
        const Vector2 d = p.to - p.from;
        const float length = Length(d);
        const Vector2 m = (p.from + p.to) * 0.5f;
        const float turn = std::atan2(d.y, d.x) * Mathf::Rad2Deg - 90;
        Piece("Pipe run", {m.x, m.y, 0}, turn, MeshShape::Pipe(outer, bore, length), glass, runs);
        for (Vector2 end : {p.from, p.to}) {
            const Vector2 in = end + (m - end) * (0.05f / std::max(length / 2, 0.05f));
            Piece("Pipe collar", {in.x, in.y, 0}, turn, MeshShape::Pipe(outer + 0.035f, bore, 0.1f), collar, runs);
        }
    }
}

}  // namespace rg
