#include <string>

#include "balls/ReverseRoad.h"
#include "balls/TriangeleRoad.h"
#include "board/ObjectManager.h"
#include "tests/balls/BallsFixture.h"

namespace rg::test {
namespace {

class RoadsTest : public BallsTest {};

struct TurnCase {
    const char* name;
    Vector3 ball;
    Vector3 direction;
    Vector3 rotation;
};

class TriangleTurnTest : public RoadsTest, public ::testing::WithParamInterface<TurnCase> {};

// A road whose main turn takes balls coming right down; every other ball, also one coming
// from the opposite side, leaves up. Each turn costs a health point and pays the shape.
TEST_P(TriangleTurnTest, TurnsByTheIncomingDirection) {
    const TurnCase c = GetParam();
    ObjectManager* shape = BallsScene::Shape(Vector3::zero(), 3, 2);
    BallsScene::Triangle(shape, Vector3::right(), Vector3::down(), Vector3{0, 0, 1}, Vector3::up(), Vector3{0, 0, -1});
    BallMovement* ball = BallsScene::Ball(c.ball * -0.4f, c.ball);
    ball->rotationDirection = Vector3{0, 0, -1};
    ball->curTime = 0.3f;
    ASSERT_TRUE(RunUntil([&] { return ball->ballHealth < 10; }, 1));
    EXPECT_EQ(ball->direction, c.direction);
    EXPECT_EQ(ball->rotationDirection, c.rotation);
    EXPECT_EQ(ball->ballHealth, 9);
    EXPECT_LT(ball->curTime, 0.05f);
    EXPECT_DOUBLE_EQ(gm->baseCash, 6);
}

INSTANTIATE_TEST_SUITE_P(Turn, TriangleTurnTest,
                         ::testing::Values(TurnCase{"Main", Vector3::right(), Vector3::down(), Vector3{0, 0, -1}},
                                           TurnCase{"Opposite", Vector3::left(), Vector3::up(), Vector3{0, 0, 1}},
                                           TurnCase{"FromBelow", Vector3::up(), Vector3::up(), Vector3{0, 0, 1}},
                                           TurnCase{"FromAbove", Vector3::down(), Vector3::up(), Vector3{0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AlignCase {
    int level;
    bool alignX, alignY;
};

class TriangleAlignTest : public RoadsTest, public ::testing::WithParamInterface<AlignCase> {};

// Levels 1 and 7 put the ball on the socket's vertical centre line, 4 and 9 on its
// horizontal one, other levels leave it where it hit the road.
TEST_P(TriangleAlignTest, LinesTheBallUpWithItsSocket) {
    const AlignCase c = GetParam();
    const Vector3 socket{2, 1, 0};
    ObjectManager* shape = BallsScene::Shape(socket, c.level);
    // A ball coming right 0.05 above the centre line turns down; one coming down 0.05 right
    // of it turns right. The turn keeps the aligned coordinate.
    const bool horizontal = c.level == 1 || c.level == 7 || !c.alignY;
    const Vector3 in = horizontal ? Vector3::right() : Vector3::down();
    const Vector3 out = horizontal ? Vector3::down() : Vector3::right();
    BallsScene::Triangle(shape, in, out, Vector3::zero(), out, Vector3::zero());
    const Vector3 start = horizontal ? socket + Vector3{-0.4f, 0.05f, 0} : socket + Vector3{0.05f, 0.4f, 0};
    BallMovement* ball = BallsScene::Ball(start, in);
    ASSERT_TRUE(RunUntil([&] { return ball->direction == out; }, 1));
    const Vector3 p = ball->transform()->position();
    if (c.alignX) {
        EXPECT_FLOAT_EQ(p.x, socket.x);
    }
    if (c.alignY) {
        EXPECT_FLOAT_EQ(p.y, socket.y);
    }
    if (!c.alignX && !c.alignY) {
        EXPECT_LT(p.x, socket.x - 0.2f);  // turned where it met the road, 0.25 before the centre
        EXPECT_GT(p.y, socket.y);
    }
}

INSTANTIATE_TEST_SUITE_P(Align, TriangleAlignTest,
                         ::testing::Values(AlignCase{1, true, false}, AlignCase{7, true, false},
                                           AlignCase{4, false, true}, AlignCase{9, false, true},
                                           AlignCase{2, false, false}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// A reverse road sends every ball back, in the pipe or not, and pays nothing.
TEST_F(RoadsTest, ReverseRoadSendsBackWithoutPay) {
    for (bool rolling : {true, false}) {
        ResetProcess();
        gm = BallsScene::Hub();
        BallsScene::Reverse(BallsScene::Shape(Vector3::zero(), 5, 10));
        BallMovement* ball = BallsScene::Ball(rolling ? Vector3{0, -0.4f, 0} : Vector3::zero(), Vector3::up(), rolling);
        ball->rotationDirection = Vector3{1, 0, 0};
        ASSERT_TRUE(RunUntil([&] { return ball->ballHealth < 10; }, 1));
        EXPECT_EQ(ball->direction, Vector3::down());
        EXPECT_EQ(ball->rotationDirection, Vector3::left());
        EXPECT_EQ(gm->baseCash, 0);
    }
}

// Two reverse roads 0.9 apart bounce a ball every 0.5 s at most: the tenth hit destroys it.
TEST_F(RoadsTest, TenQuickRoadHitsDestroyTheBall) {
    ObjectManager* shape = BallsScene::Shape(Vector3::zero(), 2);
    BallsScene::Reverse(shape, Vector3{0.45f, 0, 0});
    BallsScene::Reverse(shape, Vector3{-0.45f, 0, 0});
    BallMovement* ball = BallsScene::Ball(Vector3::zero(), Vector3::right());
    Ref<GameObject> ref(ball->gameObject());
    int lowest = 10;
    while (ref && Time::time() < 10) {
        lowest = std::min(lowest, ball->ballHealth);
        Frames(1);
    }
    EXPECT_FALSE(ref);
    EXPECT_EQ(lowest, 1);  // seen at 9, 8, ..., 1; the tenth hit ends it in the same frame
    EXPECT_GT(Time::time(), 9 * 0.4 / 1.2);
    EXPECT_LT(Time::time(), 3.5);
}

}  // namespace
}  // namespace rg::test
