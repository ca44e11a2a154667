#include <gtest/gtest.h>

#include <cmath>

#include "content/RoundedPath.h"
#include "platform/math/Mathf.h"

namespace rg::test {
namespace {

float Distance(Vector2 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Where an arc ends: its start turned by its sweep about its centre.
Vector2 ArcEnd(const RoundedPath::Piece& p) {
    const float a = (p.startDegrees + p.sweepDegrees) * Mathf::Deg2Rad;
    return p.centre + Vector2{std::cos(a), std::sin(a)} * p.radius;
}

Vector2 ArcStart(const RoundedPath::Piece& p) {
    const float a = p.startDegrees * Mathf::Deg2Rad;
    return p.centre + Vector2{std::cos(a), std::sin(a)} * p.radius;
}

// A row to the right, down a step, a row back to the left: the board's serpentine.
const std::vector<Vector2> kSerpentine = {{-1, 6}, {6, 6}, {6, 5}, {-1, 5}, {-1, 4}};

TEST(RoundedPath, ThePiecesJoinEndToEndAtEveryOffset) {
    for (float offset : {0.0f, 0.2f, -0.2f}) {
        SCOPED_TRACE(offset);
        const auto pieces = RoundedPath::Pieces(kSerpentine, 0.3f, offset);
        ASSERT_EQ(pieces.size(), 7u);  // four runs, three rounded corners
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            const Vector2 end = pieces[i].arc ? ArcEnd(pieces[i]) : pieces[i].to;
            const Vector2 next = pieces[i + 1].arc ? ArcStart(pieces[i + 1]) : pieces[i + 1].from;
            EXPECT_LT(Distance(end, next), 1e-4f) << "after piece " << i;
        }
        // The ends lie beside the path's own ends, to the left of the way it goes.
        EXPECT_LT(Distance(pieces.front().from, {-1, 6 + offset}), 1e-4f);
        EXPECT_LT(Distance(pieces.back().to, {-1 + offset, 4}), 1e-4f);
    }
}

TEST(RoundedPath, ARailOutsideATurnBendsWiderThanOneInside) {
    // Right along the top, then down: a right turn, its centre below-left of the corner.
    const auto left = RoundedPath::Pieces({{0, 0}, {2, 0}, {2, -2}}, 0.3f, 0.2f);
    const auto right = RoundedPath::Pieces({{0, 0}, {2, 0}, {2, -2}}, 0.3f, -0.2f);
    ASSERT_EQ(left.size(), 3u);
    ASSERT_TRUE(left[1].arc && right[1].arc);
    EXPECT_NEAR(left[1].radius, 0.5f, 1e-4f);  // the outer side of a right turn
    EXPECT_NEAR(right[1].radius, 0.1f, 1e-4f);
    EXPECT_NEAR(left[1].sweepDegrees, -90, 1e-3f);
    EXPECT_LT(Distance(left[1].centre, {1.7f, -0.3f}), 1e-4f);
    EXPECT_LT(Distance(ArcStart(left[1]), {1.7f, 0.2f}), 1e-4f);
    EXPECT_LT(Distance(ArcEnd(left[1]), {2.2f, -0.3f}), 1e-4f);
}

TEST(RoundedPath, RepeatsAndStraightOnPointsAreNoCornersAndATurnBackStaysSharp) {
    EXPECT_EQ(RoundedPath::Corners({{0, 0}, {0, 0}, {1, 0}, {3, 0}, {3, 1}}).size(), 3u);
    const auto straight = RoundedPath::Pieces({{0, 0}, {1, 0}, {3, 0}}, 0.3f, 0);
    ASSERT_EQ(straight.size(), 1u);
    EXPECT_FALSE(straight[0].arc);
    const auto back = RoundedPath::Pieces({{0, 0}, {2, 0}, {1, 0}}, 0.3f, 0);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FALSE(back[0].arc || back[1].arc);
    // Runs too short for the rounding get a tighter one that leaves no run reversed.
    const auto tight = RoundedPath::Pieces({{0, 0}, {0.2f, 0}, {0.2f, 1}}, 0.3f, 0);
    ASSERT_EQ(tight.size(), 3u);
    EXPECT_NEAR(tight[1].radius, 0.1f, 1e-4f);
    EXPECT_TRUE(RoundedPath::Pieces({{1, 1}}, 0.3f, 0).empty());
}

}  // namespace
}  // namespace rg::test
