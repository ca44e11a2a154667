#include <gtest/gtest.h>

#include <string>

#include "app/BoardMatrix.h"

namespace rg::test {
namespace {

// Two boards of the board matrix: full boards of the two reversing shapes, whose balls
// used to get through a reversing shape and be shut in between two for good: every stay on
// the board stays within twice the level's longest normal route, and the only balls that die
// are those the health rule takes while they are played back and forth in their row.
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
    }
}

}  // namespace
}  // namespace rg::test
