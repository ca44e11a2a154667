#include "balls/BallKill.h"
#include "balls/SpawnedBallAnim.h"
#include "platform/physics/BoxCollider.h"
#include "tests/balls/BallsFixture.h"

namespace rg::test {
namespace {

class BallMovementTest : public BallsTest {};

struct ClockCase {
    float timeScale;
    bool rolling;
};

class BallClockTest : public BallsTest, public ::testing::WithParamInterface<ClockCase> {};

// A rolling ball covers ballSpeed units and spins rotationSpeed degrees per game second;
// a paused game (scale 0) or a ball in the pipe stays put.
TEST_P(BallClockTest, MovesAndSpinsInGameTime) {
    const ClockCase c = GetParam();
    BallMovement* ball = BallsScene::Ball(Vector3::zero(), Vector3::right(), c.rolling);
    ball->rotationDirection = Vector3{0, 0, -1};
    Time::SetTimeScale(c.timeScale);
    Frames(30);  // half a second of real time

    const float t = 0.5f * c.timeScale * (c.rolling ? 1 : 0);
    ExpectNear(ball->transform()->position(), Vector3{1.2f * t, 0, 0});
    // 110 degrees clockwise about z in half a second.
    const Quaternion expected = Quaternion::Euler(Vector3{0, 0, -220 * t});
    EXPECT_LT(Quaternion::Angle(ball->transform()->rotation(), expected), 0.1f);
    EXPECT_NEAR(ball->curTime, c.timeScale == 0 ? 0.0f : 0.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Clock, BallClockTest,
                         ::testing::Values(ClockCase{1, true}, ClockCase{0, true}, ClockCase{1, false}),
                         [](const auto& info) {
                             return std::string(info.param.timeScale == 0 ? "Paused" : "Running") +
                                    (info.param.rolling ? "Rolling" : "InPipe");
                         });

// Health refills once curTime passes the regeneration time, also in the pipe, and the
// refill frame skips the destruction test.
TEST_F(BallMovementTest, HealthRefillsInThePipeAfterAQuietSpell) {
    BallMovement* ball = BallsScene::Ball(Vector3::zero(), Vector3::right(), false);
    ball->ballHealth = 3;
    ASSERT_TRUE(RunUntil([&] { return ball->ballHealth == 10; }, 1));
    EXPECT_GT(Time::time(), 0.5);
    EXPECT_LT(Time::time(), 0.5 + 2 * kFrame + 1e-4);
    EXPECT_EQ(ball->curTime, 0);
}

struct BurstCase {
    const char* name;
    float curTime;  // before the frame in which the health is 0
    bool survives;
};

class BallBurstTest : public BallsTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BallBurstTest, ZeroHealthDestroysUnlessTheFrameRefills) {
    const BurstCase c = GetParam();
    AddBall* add = BallsScene::Balls({BallsScene::BallTemplate("A"), BallsScene::BallTemplate("B", 2.5f)},
                                     BallsScene::SpawnPoint(Vector3{-3, 5, 0}));
    BallsScene::Pipe(3, Vector3{0, 3, 0}, 0.5f, {});
    Frames(1);  // AddBall puts its start-up ball into slot 0
    ASSERT_EQ(gm->balls.size(), 1u);

    BallMovement* ball = BallsScene::Ball(Vector3::zero(), Vector3::right(), true);
    ball->ballIndex = 1;
    gm->balls.emplace_back(ball->gameObject());
    Frames(1);  // its start step finds the AddBall
    ASSERT_EQ(ball->_addBall.get(), add);
    Ref<GameObject> ref(ball->gameObject());
    ball->ballHealth = 0;
    ball->curTime = c.curTime;
    Frames(1);

    ASSERT_EQ(gm->balls.size(), 2u);  // destroyed or not, the list keeps its length
    if (c.survives) {
        ASSERT_TRUE(ref);
        EXPECT_EQ(ball->ballHealth, 10);
        EXPECT_EQ(gm->balls[1].get(), ref.get());
        return;
    }
    EXPECT_FALSE(ref);
    GameObject* replacement = gm->balls[1].get();
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->GetComponent<BallMovement>()->ballIndex, 1);
    EXPECT_FLOAT_EQ(replacement->GetComponent<BallMovement>()->ballSpeed, 2.5f);
    EXPECT_NE(replacement->GetComponent<SpawnedBallAnim>(), nullptr);
    ExpectNear(replacement->transform()->position(), Vector3{-3, 5, 0});
    EXPECT_EQ(add->level, 0);  // a replacement is no purchase
}

INSTANTIATE_TEST_SUITE_P(Burst, BallBurstTest,
                         ::testing::Values(BurstCase{"RefillFrame", 0.51f, true},
                                           BurstCase{"DestructionFrame", 0.5f, false}, BurstCase{"Fresh", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A kill zone condemns a ball; whether it dies depends on its next frame step alone.
TEST_F(BallMovementTest, KillZoneCondemnsButARefillFrameSaves) {
    for (bool refill : {true, false}) {
        SCOPED_TRACE(refill ? "refill" : "destroy");
        ResetProcess();
        gm = BallsScene::Hub();
        BallKill* zone = BallsScene::KillZone(Vector3::zero());
        auto* box = zone->GetComponent<BoxCollider>();
        box->SetEnabled(false);
        BallMovement* ball = BallsScene::Ball(Vector3::zero(), Vector3::right(), false);
        Ref<GameObject> ref(ball->gameObject());
        Frames(3);
        ASSERT_EQ(ball->ballHealth, 10);

        box->SetEnabled(true);  // the ball is inside: the zone hears it at the next physics step
        ball->curTime = refill ? 0.6f : 0.1f;
        Engine::Get().Step(0.02f);
        if (refill) {
            ASSERT_TRUE(ref);
            EXPECT_EQ(ball->ballHealth, 10);
            EXPECT_EQ(ball->curTime, 0);
        } else {
            EXPECT_FALSE(ref);
        }
    }
}

// Two balls that meet head-on both turn back, keep their spin and lose one health each.
TEST_F(BallMovementTest, BallsMeetingHeadOnBothReverse) {
    BallMovement* a = BallsScene::Ball(Vector3{-0.5f, 0, 0}, Vector3::right());
    BallMovement* b = BallsScene::Ball(Vector3{0.5f, 0, 0}, Vector3::left());
    a->rotationDirection = Vector3{0, 0, -1};
    b->rotationDirection = Vector3{0, 0, 1};
    ASSERT_TRUE(RunUntil([&] { return a->direction == Vector3::left(); }, 1));
    EXPECT_EQ(b->direction, Vector3::right());
    EXPECT_EQ(a->rotationDirection, (Vector3{0, 0, -1}));
    EXPECT_EQ(b->rotationDirection, (Vector3{0, 0, 1}));
    EXPECT_EQ(a->ballHealth, 9);
    EXPECT_EQ(b->ballHealth, 9);
    EXPECT_LT(a->transform()->position().x, b->transform()->position().x);
    // They part again and never meet twice.
    Run(0.15);
    EXPECT_EQ(a->ballHealth, 9);
    EXPECT_GT(b->transform()->position().x - a->transform()->position().x, 0.5f);
}

// Ball-on-ball hits cost health without restarting the health spell, so ten of them
// inside one spell destroy the ball (the spell is lengthened here to leave room for ten).
TEST_F(BallMovementTest, TenBallHitsInsideOneSpellDestroy) {
    BallMovement* ball = BallsScene::Ball(Vector3::zero(), Vector3::zero());
    BallMovement* other = BallsScene::Ball(Vector3{0.31f, 0, 0}, Vector3::zero());
    ball->_regenTime = 5;
    Ref<GameObject> ref(ball->gameObject());
    Frames(2);
    float spell = 0;
    for (int hit = 1; hit <= 10; ++hit) {
        ball->direction = Vector3::right();
        ASSERT_TRUE(RunUntil([&] { return !ref || ball->direction == Vector3::left(); }, 0.2)) << "hit " << hit;
        if (hit == 10) break;
        EXPECT_EQ(ball->ballHealth, 10 - hit);
        EXPECT_GT(ball->curTime, spell);  // never restarted by a ball hit
        spell = ball->curTime;
        // Part the two balls for one physics step before the next hit.
        ball->direction = Vector3::zero();
        ball->transform()->SetPosition(Vector3::zero());
        other->transform()->SetPosition(Vector3{0.31f, 0, 0});
        Engine::Get().Step(0.02f);
    }
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace rg::test
