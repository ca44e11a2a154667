#include <gtest/gtest.h>

#include <string>

#include "app/BoardMatrix.h"

namespace rg::test {
namespace {

// Two boards of the board matrix: full boards of the two reversing shapes, whose balls
// used to get through a reversing shape and be shut in between two for good: every stay on
// the board stays within twice the level's longest normal route, and no ball dies.
TEST(BoardMatrixTest, FullBoardsOfReversingShapesKeepEveryBallMoving) {
    for (const auto& [level, shapeLevel] : {std::pair{4, 9}, std::pair{5, 12}}) {
        SCOPED_TRACE("level " + std::to_string(level) + ", shapes of level " + std::to_string(shapeLevel));
        BoardMatrix::Board board;
        board.level = level;
        board.shapeLevel = shapeLevel;
        board.seconds = 1800;
        const BoardMatrix::Result r = BoardMatrix::Play(board);
        ASSERT_EQ(r.error, "");
        ASSERT_GT(r.normalRoute, 10);
        EXPECT_GT(r.passes, 150);
        EXPECT_LE(r.longestStay, 2 * r.normalRoute);
        EXPECT_EQ(r.otherDeaths, 0);
        EXPECT_EQ(r.stuckDeaths, 0);
    }
}

// Mixed boards of shape levels 7 to 10, a shape replaced every 15 s: a ball a corner turns in a
// row whose balls run towards it used to be played back and forth between the corner and the
// balls coming along the row, for up to twice the bound. Every stay stays within the bound and
// no ball dies.
TEST(BoardMatrixTest, MixedBoardsOfTheMiddleLevelsKeepEveryBallWithinItsBound) {
    for (const auto& [level, seed] : {std::pair{2, 3u}, std::pair{3, 3u}}) {
        SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed));
        BoardMatrix::Board board;
        board.level = level;
        board.shapeLevel = 0;
        board.seed = seed;
        board.mixLowest = 7;
        board.mixHighest = 10;
        const BoardMatrix::Result r = BoardMatrix::Play(board);
        ASSERT_EQ(r.error, "");
        EXPECT_GT(r.passes, 150);
        EXPECT_LE(r.longestStay, 2 * r.normalRoute);
        EXPECT_EQ(r.stuckDeaths + r.otherDeaths, 0);
    }
}

}  // namespace
}  // namespace rg::test
