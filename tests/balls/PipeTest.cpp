#include <string>
#include <vector>

#include "balls/PipeHole.h"
#include "balls/SpawnedBallAnim.h"
#include "platform/core/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "tests/balls/BallsFixture.h"

namespace rg::test {
namespace {

using Hole = HoleMovementType;

// A pipe of slots along y = 3 (slot 0 at x = 0, then every 0.5 to the left) with its four
// corners, and a hole at (2, 0).
class PipeTest : public BallsTest {
protected:
    static constexpr Vector3 kHole{2, 0, 0};

    void SetUp() override {
        BallsTest::SetUp();
        tpl = BallsScene::BallTemplate();
    }
    void MakePipe(int slots) {
        pipe = BallsScene::Pipe(slots, Vector3{0, 3, 0}, 0.5f,
                                {Vector3{-3, 3, 0}, Vector3{3.5f, -1, 0}, Vector3{4, 4, 0}, Vector3{-3, 4, 0}});
    }
    // A ball waiting in slot k.
    GameObject* InSlot(int k, const std::string& name = "Ball") {
        GameObject* b = GameObject::Instantiate(tpl, pipe->ballSlots[k]->transform());
        b->name = name;
        b->transform()->SetLocalPosition(Vector3::zero());
        return b;
    }
    // A rolling ball dropping into the hole at `at`.
    BallMovement* Dropping(Vector3 at = kHole) {
        return BallsScene::Ball(at + Vector3{0, 0.1f, 0}, Vector3::down(), true, tpl);
    }
    int SlotOf(const GameObject* ball) const {
        for (std::size_t i = 0; i < pipe->ballSlots.size(); ++i)
            if (ball->ParentObject() == pipe->ballSlots[i].get()) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> SlotNames() const {
        std::vector<std::string> out;
        for (const auto& s : pipe->ballSlots) out.push_back(s->ChildCount() ? s->ChildObject(0)->name : "-");
        return out;
    }
    static void AllowThrows() { PlayerPrefs::SetInt("_tutorial", 1); }

    GameObject* tpl = nullptr;
    PipeManager* pipe = nullptr;
};

struct PathCase {
    Hole type;
    float duration;
    std::vector<Vector3> waypoints;  // where each stretch ends, before the slot
};

class HolePathTest : public PipeTest, public ::testing::WithParamInterface<PathCase> {};

// Each hole type carries the ball along its stretches of 0.44 s to the first free slot.
TEST_P(HolePathTest, FollowsThePipeIntoTheFirstFreeSlot) {
    const PathCase c = GetParam();
    MakePipe(4);
    InSlot(0);  // slot 0 is taken: the ball goes to slot 1 at (-0.5, 3)
    PipeHole* hole = BallsScene::Hole(kHole, c.type);
    BallMovement* ball = Dropping();
    gm->balls.emplace_back(ball->gameObject());
    const float dt = 1.0f / 240;
    ASSERT_TRUE(RunUntil([&] { return !ball->isOutPipe; }, 1, dt));
    const double entered = Time::time();
    EXPECT_TRUE(ball->GetComponent<SphereCollider>()->isTrigger());
    if (c.type != Hole::Up) ExpectNear(ball->transform()->position(), kHole, 0.05f);  // one frame into its path

    std::vector<Vector3> samples;
    double arrived = -1;
    while (Time::time() < entered + 3) {
        Engine::Get().Step(dt);
        samples.push_back(ball->transform()->position());
        if (arrived < 0 && SlotOf(ball->gameObject()) == 1 && ball->transform()->localPosition() == Vector3::zero())
            arrived = Time::time();
    }
    if (c.type == Hole::None) {
        EXPECT_EQ(ball->gameObject()->ParentObject(), nullptr);
        ExpectNear(ball->transform()->position(), kHole);
        EXPECT_FALSE(ball->isOutPipe);
        EXPECT_EQ(gm->balls.size(), 1u);
        return;
    }
    ASSERT_GT(arrived, 0) << "never seated in slot 1";
    EXPECT_NEAR(arrived - entered, c.duration, 2.5 * dt);
    std::vector<Vector3> expected = c.waypoints;
    expected.push_back(Vector3{-0.5f, 3, 0});
    std::size_t from = 0;
    for (const Vector3& w : expected) {
        std::size_t hit = samples.size();
        for (std::size_t i = from; i < samples.size(); ++i)
            if ((samples[i] - w).magnitude() < 0.1f) {  // a frame covers up to 0.07 of a stretch
                hit = i;
                break;
            }
        ASSERT_LT(hit, samples.size()) << "never passed (" << w.x << ", " << w.y << ")";
        from = hit;
    }
    EXPECT_NE(hole, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Path, HolePathTest,
    ::testing::Values(PathCase{Hole::Up_Right_Down_Left_Up,
                               2.21f,
                               {{2, 4.15f, 0}, {4.1f, 4.15f, 0}, {4.1f, -1.1f, 0}, {-3, -1.1f, 0}}},
                      PathCase{Hole::Right_Down_Left_Up, 1.77f, {{4.1f, 0, 0}, {4.1f, -1.1f, 0}, {-3, -1.1f, 0}}},
                      PathCase{Hole::Down_Left_Up, 1.33f, {{2, -1.1f, 0}, {-3, -1.1f, 0}}},
                      PathCase{Hole::Left_Up, 0.89f, {{-3, 0, 0}, {-0.5f, 0, 0}}},
                      PathCase{Hole::Up, 0.45f, {{-0.5f, 0, 0}}}, PathCase{Hole::None, 0, {}}),
    [](const auto& info) { return "Type" + std::to_string(static_cast<int>(info.param.type)); });

TEST_F(PipeTest, PathDurationsAddUpTheStretches) {
    EXPECT_FLOAT_EQ(PipeHole::PathDuration(Hole::Up_Right_Down_Left_Up), 2.21f);
    EXPECT_FLOAT_EQ(PipeHole::PathDuration(Hole::Up), 0.45f);
    EXPECT_FLOAT_EQ(PipeHole::PathDuration(Hole::None), 0);
}

// Outside Version1 a hole takes the ball unseen into a slot one frame later; it stays
// hidden until the pipe throws it again.
TEST_F(PipeTest, OtherVariantsTeleportTheBallHidden) {
    GameManager::gameVersion = GameVersion::Version2;
    MakePipe(3);
    BallsScene::Hole(kHole, Hole::Up_Right_Down_Left_Up);
    BallMovement* ball = Dropping();
    auto* renderer = ball->GetComponent<MeshRenderer>();
    ASSERT_TRUE(RunUntil([&] { return !ball->isOutPipe; }, 1));
    EXPECT_FALSE(renderer->enabled());
    pipe->_curTime = 1.5f;
    ASSERT_TRUE(RunUntil([&] { return SlotOf(ball->gameObject()) == 0; }, 0.1));
    EXPECT_EQ(ball->transform()->localPosition(), Vector3::zero());
    EXPECT_LT(pipe->_curTime, 0.05f);  // an arrival restarts the throw timer
    Run(1);
    EXPECT_FALSE(renderer->enabled());

    pipe->spawnable = true;
    ASSERT_TRUE(RunUntil([&] { return ball->isOutPipe; }, 3));
    EXPECT_TRUE(renderer->enabled());
    EXPECT_FALSE(ball->GetComponent<SphereCollider>()->isTrigger());
    EXPECT_EQ(ball->direction, Vector3::right());
    EXPECT_EQ(ball->rotationDirection, (Vector3{0, 0, -1}));
}

// Throw times of the ball leaving slot 0, found by watching the balls.
std::vector<double> ThrowTimes(const std::vector<BallMovement*>& balls, double seconds, float dt = 1.0f / 60) {
    std::vector<double> out;
    std::vector<bool> was(balls.size());
    const double end = Time::time() + seconds;
    while (Time::time() < end) {
        Engine::Get().Step(dt);
        for (std::size_t i = 0; i < balls.size(); ++i) {
            if (balls[i]->isOutPipe && !was[i]) out.push_back(Time::time());
            was[i] = balls[i]->isOutPipe;
        }
    }
    return out;
}

TEST_F(PipeTest, ThrowsTheFirstBallEveryTwoSeconds) {
    AllowThrows();
    MakePipe(4);
    std::vector<BallMovement*> balls;
    for (int k = 0; k < 3; ++k) balls.push_back(InSlot(k, "B" + std::to_string(k))->GetComponent<BallMovement>());
    const std::vector<double> t = ThrowTimes(balls, 7);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_NEAR(t[0], 2, 0.05);
    EXPECT_NEAR(t[1] - t[0], 2, 0.05);
    EXPECT_NEAR(t[2] - t[1], 2, 0.05);
    // They leave in slot order and roll right from slot 0.
    EXPECT_TRUE(balls[0]->transform()->position().x > balls[1]->transform()->position().x);
    EXPECT_NEAR(balls[2]->transform()->position().y, 3, 1e-4);
}

// A ball that arrives 1.5 s after a throw moves the next throw to 2 s after its arrival.
TEST_F(PipeTest, AnArrivalDelaysTheNextThrow) {
    AllowThrows();
    MakePipe(4);
    BallsScene::Hole(kHole, Hole::Up);
    std::vector<BallMovement*> balls;
    for (int k = 0; k < 3; ++k) balls.push_back(InSlot(k)->GetComponent<BallMovement>());
    std::vector<double> t = ThrowTimes(balls, 2.1);
    ASSERT_EQ(t.size(), 1u);
    Run(t[0] + 1.05 - Time::time());  // the Up path takes 0.45 s: the ball arrives 1.5 s after the throw
    BallMovement* late = Dropping();
    balls.push_back(late);
    double arrival = -1;
    std::vector<bool> was;  // rolling now is no throw: the first ball and the late one
    for (BallMovement* b : balls) was.push_back(b->isOutPipe);
    while (Time::time() < t[0] + 6) {
        Frames(1);
        if (arrival < 0 && SlotOf(late->gameObject()) >= 0 && late->transform()->localPosition() == Vector3::zero())
            arrival = Time::time();
        for (std::size_t i = 0; i < balls.size(); ++i) {
            if (balls[i]->isOutPipe && !was[i]) t.push_back(Time::time());
            was[i] = balls[i]->isOutPipe;
        }
    }
    ASSERT_GT(arrival, 0);
    EXPECT_NEAR(arrival - t[0], 1.5, 0.05);
    ASSERT_GE(t.size(), 2u);
    EXPECT_NEAR(t[1] - arrival, 2, 0.05);
    EXPECT_NEAR(t[1] - t[0], 3.5, 0.07);
}

// With slot 0 empty the timer stands and keeps its count.
TEST_F(PipeTest, EmptyExitHoldsTheTimer) {
    AllowThrows();
    MakePipe(3);
    Frames(1);
    pipe->_curTime = 1.2f;
    Run(3);
    EXPECT_FLOAT_EQ(pipe->_curTime, 1.2f);
    BallMovement* ball = InSlot(0)->GetComponent<BallMovement>();
    const double from = Time::time();
    const std::vector<double> t = ThrowTimes({ball}, 1.5);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0] - from, 0.8 + kFrame, 0.04);  // the rest of the count
}

TEST_F(PipeTest, NoThrowBeforeTheTutorialEnds) {
    MakePipe(3);
    BallMovement* ball = InSlot(0)->GetComponent<BallMovement>();
    Run(10);
    EXPECT_FALSE(pipe->spawnable);
    EXPECT_FALSE(ball->isOutPipe);
    EXPECT_EQ(SlotOf(ball->gameObject()), 0);
}

// After a throw the others move up one slot each, in order; gaps anywhere close up.
TEST_F(PipeTest, ReArrayClosesGapsInOrder) {
    AllowThrows();
    MakePipe(5);
    for (int k = 0; k < 3; ++k) InSlot(k, std::string(1, char('A' + k)));
    Frames(1);
    pipe->_curTime = 2;
    Frames(1);
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"B", "C", "-", "-", "-"}));
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(pipe->ballSlots[k]->ChildObject(0)->transform()->localPosition(), Vector3::zero());

    pipe->spawnable = false;
    for (const auto& s : pipe->ballSlots)
        while (s->ChildCount()) Object::DestroyImmediate(s->ChildObject(0));
    InSlot(1, "P");
    InSlot(3, "Q");
    InSlot(4, "R");
    pipe->ReArray();
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"P", "Q", "R", "-", "-"}));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(pipe->ballSlots[k]->ChildObject(0)->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(pipe->GetFirstEmptySlot(), pipe->ballSlots[3].get());
}

// A new ball falls at 4 units per second from the spawn point until it meets a hole, then
// takes the first free slot; the hole's own intake leaves it alone.
TEST_F(PipeTest, SpawnedBallFallsAndLands) {
    MakePipe(3);
    InSlot(0);
    BallsScene::Hole(Vector3{-3, 3.5f, 0}, Hole::Up_Right_Down_Left_Up);
    GameObject* ball = GameObject::Instantiate(tpl, Vector3{-3, 5, 0}, Quaternion::identity());
    ball->AddComponent<SpawnedBallAnim>();
    pipe->_curTime = 1;
    Run(0.2);
    EXPECT_NEAR(ball->transform()->position().y, 5 - 4 * 0.2, 4 * 2 / 60.0);
    EXPECT_NEAR(pipe->_curTime, 1, 1e-6);  // no slot-0 ball thrown yet and no arrival
    ASSERT_TRUE(RunUntil([&] { return SlotOf(ball) >= 0; }, 1));
    EXPECT_NEAR(Time::time(), (5 - 3.5 - 0.15 - 0.15) / 4, 0.05);
    EXPECT_EQ(SlotOf(ball), 1);
    EXPECT_EQ(ball->transform()->localPosition(), Vector3::zero());
    EXPECT_LT(pipe->_curTime, 0.05f);
    Frames(2);
    EXPECT_EQ(ball->GetComponent<SpawnedBallAnim>(), nullptr);
    Run(1);
    EXPECT_EQ(SlotOf(ball), 1);  // stays put: no fall, no path
    EXPECT_EQ(ball->transform()->localPosition(), Vector3::zero());
}

// Balls that reach a full pipe, by any way in, wait and take the slots as they free, first
// come first served.
TEST_F(PipeTest, FullPipeQueuesArrivals) {
    MakePipe(2);
    InSlot(0, "A");
    InSlot(1, "B");
    BallsScene::Hole(kHole, Hole::Up);
    BallsScene::Hole(Vector3{-3, 3.5f, 0}, Hole::Up);
    BallMovement* byPath = Dropping();
    byPath->gameObject()->name = "C";
    GameObject* bySpawn = GameObject::Instantiate(tpl, Vector3{-3, 4.5f, 0}, Quaternion::identity());
    bySpawn->name = "D";
    bySpawn->AddComponent<SpawnedBallAnim>();
    Run(1);
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(pipe->IsWaiting(byPath->gameObject()));
    EXPECT_TRUE(pipe->IsWaiting(bySpawn));
    EXPECT_EQ(pipe->waitingCount(), 2);
    EXPECT_EQ(byPath->gameObject()->ParentObject(), nullptr);
    const Vector3 waitAt = byPath->transform()->position();
    Run(0.5);
    ExpectNear(byPath->transform()->position(), waitAt);  // it waits where its path ended

    AllowThrows();
    pipe->spawnable = true;
    pipe->_curTime = 2;
    Frames(1);
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(pipe->waitingCount(), 1);
    Run(2.05);
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"C", "D"}));
    EXPECT_EQ(pipe->waitingCount(), 0);
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(pipe->ballSlots[k]->ChildObject(0)->transform()->localPosition(), Vector3::zero());
}

// A ball destroyed on its way back takes its path with it: no slot is taken later.
TEST_F(PipeTest, BallDestroyedOnItsPathTakesNoSlot) {
    MakePipe(2);
    BallsScene::Hole(kHole, Hole::Down_Left_Up);
    BallMovement* ball = Dropping();
    Ref<GameObject> ref(ball->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !ball->isOutPipe; }, 1));
    Run(0.5);
    ball->ballHealth = 0;
    Frames(1);
    EXPECT_FALSE(ref);
    Run(2);
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"-", "-"}));
    EXPECT_EQ(Tweens::activeCount(), 0);
}

// A pipe without its corners skips those stretches, says so once, and still seats the ball.
TEST_F(PipeTest, MissingCornersAreReportedAndSkipped) {
    MakePipe(2);
    for (auto& c : pipe->_pipeCorners) c = nullptr;
    BallsScene::Hole(kHole, Hole::Up_Right_Down_Left_Up);
    Log::Capture log;
    BallMovement* first = Dropping();
    ASSERT_TRUE(RunUntil([&] { return SlotOf(first->gameObject()) == 0; }, 1));
    BallMovement* second = Dropping();
    ASSERT_TRUE(RunUntil([&] { return SlotOf(second->gameObject()) == 1; }, 1));
    EXPECT_EQ(log.Count("the pipe has no corner"), 1);
}

// A ball destroyed while it waits leaves the queue without a trace.
TEST_F(PipeTest, DestroyedWaitingBallLeavesTheQueue) {
    MakePipe(1);
    InSlot(0, "A");
    GameObject* late = GameObject::Instantiate(tpl, Vector3{5, 5, 0}, Quaternion::identity());
    EXPECT_FALSE(pipe->PutInSlot(late));
    Object::Destroy(late);
    Frames(1);
    EXPECT_EQ(pipe->waitingCount(), 0);
    AllowThrows();
    pipe->spawnable = true;
    pipe->_curTime = 2;
    Frames(2);
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"-"}));
}

TEST_F(PipeTest, ChangeCornerTakesAPipeOfTheList) {
    MakePipe(1);
    for (int p = 0; p < 4; ++p) {
        GameObject* g = GameObject::Create("Pipe " + std::to_string(p));
        for (int i = 0; i < 4; ++i) GameObject::Create("C")->transform()->SetParent(g->transform());
        gm->PipeList.emplace_back(g);
    }
    pipe->ChangeCorner(1);
    EXPECT_EQ(pipe->_pipeCorners[2].get(), gm->PipeList[1]->ChildObject(2));
    pipe->ChangeCorner(9);  // past the end: pipe 3
    EXPECT_EQ(pipe->_pipeCorners[0].get(), gm->PipeList[3]->ChildObject(0));

    gm->PipeList.resize(2);
    const auto before = pipe->_pipeCorners;
    Log::Capture log;
    pipe->ChangeCorner(7);  // pipe 3 is missing: refused with a message
    pipe->ChangeCorner(-1);
    EXPECT_EQ(log.Count("ChangeCorner"), 2);
    EXPECT_EQ(pipe->_pipeCorners, before);
}

}  // namespace
}  // namespace rg::test
