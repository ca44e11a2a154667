#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "balls/BallMovement.h"
#include "balls/PipeManager.h"
#include "content/GameContent.h"
#include "content/GameDataLoader.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/content/ContentGame.h"

namespace rg::test {
namespace {

constexpr int kFrames = 60;  // frames per second of game time

const GameData& Shipped() {
    static const GameData data = [] {
        std::vector<std::string> errors;
        return GameDataLoader::Load(GameContent::DefaultDataDir(), errors);
    }();
    return data;
}

// The rectangle the kill zones of a level close in: a ball that leaves it has left the board
// for good. Each zone bounds the side of the holes it stands on.
struct Bounds {
    float left = -std::numeric_limits<float>::infinity(), right = std::numeric_limits<float>::infinity();
    float bottom = -std::numeric_limits<float>::infinity(), top = std::numeric_limits<float>::infinity();

    explicit Bounds(const LevelData& level) {
        float holeLeft = 1e9f, holeRight = -1e9f, holeBottom = 1e9f, holeTop = -1e9f;
        for (const HoleData& h : level.holes) {
            holeLeft = std::min(holeLeft, h.at.x - h.size.x / 2);
            holeRight = std::max(holeRight, h.at.x + h.size.x / 2);
            holeBottom = std::min(holeBottom, h.at.y - h.size.y / 2);
            holeTop = std::max(holeTop, h.at.y + h.size.y / 2);
        }
        for (const ZoneData& z : level.killZones) {
            const float zl = z.at.x - z.size.x / 2, zr = z.at.x + z.size.x / 2;
            const float zb = z.at.y - z.size.y / 2, zt = z.at.y + z.size.y / 2;
            if (zr <= holeLeft) left = std::max(left, zr);
            if (zl >= holeRight) right = std::min(right, zl);
            if (zt <= holeBottom) bottom = std::max(bottom, zt);
            if (zb >= holeTop) top = std::min(top, zb);
        }
    }
    bool closed() const {
        return std::isfinite(left) && std::isfinite(right) && std::isfinite(bottom) && std::isfinite(top);
    }
    bool Contains(Vector3 p) const { return p.x > left && p.x < right && p.y > bottom && p.y < top; }
};

// What is wrong with the level's balls now, or "": a ball the level started with that was
// destroyed (and made again), or a ball outside the bounds.
std::string BallProblem(const GameManager& gm, const std::vector<Ref<GameObject>>& start, const Bounds& bounds) {
    if (std::any_of(start.begin(), start.end(), [](const Ref<GameObject>& ball) { return !ball; }))
        return "a ball was destroyed";
    if (gm.balls != start) return "the level's list of balls changed";
    for (const Ref<GameObject>& ball : gm.balls) {
        const Vector3 p = ball->transform()->position();
        if (!bounds.Contains(p))
            return "a ball at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") left the board";
    }
    return "";
}

bool InSlot(const GameObject* ball) {
    const PipeManager* pipe = PipeManager::Instance();
    const GameObject* parent = ball->ParentObject();
    return parent && std::any_of(pipe->ballSlots.begin(), pipe->ballSlots.end(),
                                 [parent](const Ref<GameObject>& slot) { return slot.get() == parent; });
}

class LevelFlowTest : public ::testing::TestWithParam<int> {};

// On an empty board the pipe's ball rolls every row down to the last, is paid by the exit
// flap and comes back into a slot through a hole; no ball dies or leaves the board.
TEST_P(LevelFlowTest, AThrownBallCrossesTheBoardAndComesBackThroughAHole) {
    const int level = GetParam();
    const LevelData& data = Shipped().levels.at(static_cast<std::size_t>(level - 1));
    const Bounds bounds(data);
    ASSERT_TRUE(bounds.closed()) << "the kill zones of " << data.file << " leave a side open";
    ContentGame game("", [level] {
        PlayerPrefs::SetInt(StoredKeys::tutorial, 1);
        PlayerPrefs::SetInt(StoredKeys::curLevel, level);
        PlayerPrefs::SetInt(StoredKeys::unlockedLevel, level);
    });
    ASSERT_TRUE(game.WaitForLevel(level));
    const GameManager& gm = *game.gm();
    ASSERT_TRUE(gm.objects.empty());
    ASSERT_EQ(gm.balls.size(), 1u);
    const std::vector<Ref<GameObject>> start = gm.balls;
    GameObject* ball = start[0].get();
    ASSERT_TRUE(InSlot(ball));

    const float lastRow = data.board.origin.y;
    const float middle = data.board.origin.x + (data.board.columns - 1) * data.board.cellSize / 2;
    bool thrown = false, swallowed = false, back = false;
    double goldHalfWayAlongTheLastRow = -1;
    for (int frame = 0; frame < 90 * kFrames && !back; ++frame) {
        game.Frames(1);
        ASSERT_EQ(BallProblem(gm, start, bounds), "") << "after " << frame / kFrames << " s";
        const Vector3 p = ball->transform()->position();
        if (ball->GetComponent<BallMovement>()->isOutPipe) {
            thrown = true;
            if (goldHalfWayAlongTheLastRow < 0 && std::fabs(p.y - lastRow) < 0.1f && std::fabs(p.x - middle) < 0.5f)
                goldHalfWayAlongTheLastRow = gm.baseCash;
        } else if (thrown && !InSlot(ball)) {
            swallowed = true;
        } else if (swallowed && InSlot(ball)) {
            back = true;
        }
    }
    ASSERT_TRUE(thrown);
    EXPECT_TRUE(back) << (swallowed ? "a hole took the ball but it never reached a slot" : "no hole took the ball");
    ASSERT_GE(goldHalfWayAlongTheLastRow, 0) << "the ball never rolled along the last row";
    EXPECT_GT(gm.baseCash, goldHalfWayAlongTheLastRow) << "the exit flap did not pay";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelFlowTest, ::testing::Range(1, 6),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Level 1 with every socket taken by a shape of `shapeLevel` and five balls, for a minute: no
// ball dies or leaves the board, and the gold keeps growing. `earned` is the minute's gold.
void FullBoardForAMinute(int shapeLevel, double& earned) {
    const LevelData& data = Shipped().levels.at(0);
    ContentGame game("", [&data, shapeLevel] {
        PlayerPrefs::SetInt(StoredKeys::tutorial, 1);
        PlayerPrefs::SetInt(StoredKeys::PerLevel(1, "_addBall"), 4);
        const auto& order = data.board.socketOrder;
        PlayerPrefs::SetInt(StoredKeys::ListCount(1), static_cast<int>(order.size()));
        for (std::size_t i = 0; i < order.size(); ++i) {
            PlayerPrefs::SetInt(StoredKeys::ObjectLevel(1, static_cast<int>(i)), shapeLevel);
            PlayerPrefs::SetString(StoredKeys::Parent(1, static_cast<int>(i)),
                                   "X:" + std::to_string(order[i].column) + " Y:" + std::to_string(order[i].row));
        }
    });
    ASSERT_TRUE(game.WaitForLevel(1));
    const GameManager& gm = *game.gm();
    ASSERT_EQ(gm.objects.size(), data.board.socketOrder.size());
    ASSERT_EQ(gm.balls.size(), 5u);
    const std::vector<Ref<GameObject>> start = gm.balls;
    const Bounds bounds(data);
    const double before = gm.baseCash;
    double atForty = 0;
    for (int frame = 0; frame < 60 * kFrames; ++frame) {
        game.Frames(1);
        ASSERT_EQ(BallProblem(gm, start, bounds), "") << "after " << frame / kFrames << " s";
        if (frame == 40 * kFrames) atForty = gm.baseCash;
    }
    EXPECT_GT(atForty, before);
    EXPECT_GT(gm.baseCash, atForty) << "the balls stopped earning";
    earned = gm.baseCash - before;
}

// Merging is worth it on a full board: every shape level earns more than the level below,
// the reversing ones (the corner, the bounce) included, whose balls run the rows below them
// backwards.
TEST(FullBoardTest, KeepsItsBallsAndEveryShapeLevelEarnsMoreThanTheOneBelow) {
    const int levels = static_cast<int>(Shipped().shapes.shapes.size());
    double below = 0;
    for (int shapeLevel = 1; shapeLevel <= levels; ++shapeLevel) {
        SCOPED_TRACE("level-" + std::to_string(shapeLevel) + " shapes");
        double earned = 0;
        FullBoardForAMinute(shapeLevel, earned);
        if (shapeLevel > 1) {
            EXPECT_GT(earned, below);
        }
        below = earned;
    }
}

}  // namespace
}  // namespace rg::test
