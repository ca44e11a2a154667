#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/BoardDressing.h"
#include "content/GameContent.h"
#include "content/GameDataLoader.h"
#include "content/RoundedPath.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneQuery.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/content/ContentGame.h"

namespace rg::test {
namespace {

// How far a point lies from the nearest run of a path of straight runs.
float FromLine(Vector2 p, const std::vector<Vector2>& line) {
    float best = 1e9f;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const Vector2 a = line[i], d = line[i + 1] - a;
        const float len2 = d.x * d.x + d.y * d.y;
        float t = len2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2 : 0;
        t = std::fmax(0.0f, std::fmin(1.0f, t));
        best = std::fmin(best, std::hypot(p.x - (a.x + d.x * t), p.y - (a.y + d.y * t)));
    }
    return best;
}

bool Inside(Vector2 p, const BoardDressing::Bounds& b) {
    return p.x > b.min.x && p.x < b.max.x && p.y > b.min.y && p.y < b.max.y;
}

bool Overlaps(Vector2 at, Vector2 size, const BoardDressing::Bounds& b) {
    return at.x + size.x / 2 > b.min.x && at.x - size.x / 2 < b.max.x && at.y + size.y / 2 > b.min.y &&
           at.y - size.y / 2 < b.max.y;
}

// In every shipped level the drawn track runs through every socket and every turn, in their
// order, and the framed tray holds them all while leaving the pipe and the drains round the
// board (every hole but the exit's) uncovered.
TEST(BoardDressing, TheTrackRunsThroughEverySocketAndTheTrayLeavesPipeAndDrainsClear) {
    std::vector<std::string> errors;
    const GameData data = GameDataLoader::Load(GameContent::DefaultDataDir(), errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_FALSE(data.levels.empty());
    for (const LevelData& level : data.levels) {
        SCOPED_TRACE(level.name);
        const BoardData& b = level.board;
        const std::vector<Vector2> line = BoardDressing::TrackLine(level);
        ASSERT_GE(line.size(), level.turns.size() + 2);
        const BoardDressing::Bounds tray = BoardDressing::TrayInside(level);
        for (int c = 0; c < b.columns; ++c)
            for (int r = 0; r < b.rows; ++r) {
                const Vector2 socket = b.origin + Vector2{c * b.cellSize, r * b.cellSize};
                EXPECT_LT(FromLine(socket, line), 1e-3f) << "socket " << c << ", " << r;
                EXPECT_TRUE(Inside(socket, tray)) << "socket " << c << ", " << r;
            }
        for (const TurnData& t : level.turns) EXPECT_TRUE(Inside(t.at, tray));
        // The tray with its rim: a quarter of a cell round the inside.
        const float rim = 0.25f * b.cellSize;
        const BoardDressing::Bounds outer{tray.min - Vector2{rim, rim}, tray.max + Vector2{rim, rim}};
        for (Vector2 s : level.pipe.slots) EXPECT_FALSE(Overlaps(s, {0.48f, 0.48f}, outer)) << "a pipe slot";
        for (const HoleData& h : level.holes)
            if (!Inside(h.at, tray)) {
                EXPECT_FALSE(Overlaps(h.at, h.size * 0.98f, outer)) << h.at.x << ", " << h.at.y;
            }
        // The rails beside the line stay clear of the drains' middles too.
        for (const RoundedPath::Piece& p : RoundedPath::Pieces(line, 0.3f, 0.2f))
            if (!p.arc) {
                EXPECT_TRUE(Inside(p.from, outer) && Inside(p.to, outer));
            }
    }
}

// The dressing is drawn only: none of its pieces collides, so balls and shapes meet exactly
// what they met before it.
TEST(BoardDressing, ItsPiecesCarryNoCollider) {
    ContentGame game({}, [] { PlayerPrefs::SetInt("_tutorial", 1); });
    ASSERT_TRUE(game.WaitForLevel(1));
    const std::set<std::string> names = {"Board plate", "Rail",      "Rail bend",  "Lane rail",
                                         "Turn bumper", "Pipe run",  "Pipe elbow", "Pipe collar"};
    std::set<std::string> seen;
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
        const std::string& name = r->gameObject()->name;
        if (!names.count(name)) continue;
        seen.insert(name);
        EXPECT_EQ(r->gameObject()->GetComponent<Collider>(), nullptr) << name;
        EXPECT_EQ(r->gameObject()->ChildCount(), 0) << name;
    }
    EXPECT_EQ(seen, names);
}

}  // namespace
}  // namespace rg::test
