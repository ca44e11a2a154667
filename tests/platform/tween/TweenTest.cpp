/*
 * Drives the tween library through a stepped engine and checks the transforms, values, handles and
 * callbacks that result. The usual path is to make a transform, start a tween, advance with Run in
 * frames of 1/8 s and compare with a value worked out from ease, duration and elapsed time. Engine
 * state is shared by the whole process, so the fixture resets it around each test, and tests that
 * loop over a table reset it again for each case. Many callbacks capture locals by reference, so a
 * test must keep those locals alive for as long as it steps the engine.
 */
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenTestSupport.h"

namespace rg {
namespace {

using tweentest::ExpectNear;
using tweentest::TweenFixture;

class TweenTest : public TweenFixture {};

// Quaternion::Angle resolves about 0.05 degree near zero (float acos).
constexpr float kAngleEps = 0.1f;

// No ease is set here, so the quarter point shows the default curve: 1 - 0.75 * 0.75 = 0.4375 of
// the way, or x = 1.75. The end is compared with EXPECT_EQ because the last frame must land on the
// target itself, without rounding left over from interpolation.
TEST_F(TweenTest, MoveFollowsTheDefaultEaseAndEndsExactly) {
    Transform* t = Make();
    int completions = 0;
    Tween tw = Tweens::Move(t, {4, 0, 0}, 1).OnComplete([&] { ++completions; });
    Run(0.25f);
    EXPECT_NEAR(t->position().x, 4 * 0.4375f, 1e-4f);  // out-quad at a quarter
    EXPECT_TRUE(tw.IsPlaying());
    Run(0.75f);
    EXPECT_EQ(t->position(), Vector3(4, 0, 0));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.IsActive());
    // Steps past the end to show that a finished tween does not fire its callback a second time.
    Run(0.5f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, LocalAndWorldMovesUnderAParent) {
    Transform* parent = Make("parent", {10, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    Transform* a = Make("a");
    Transform* b = Make("b");
    // With false the child keeps its local position, so both children sit at local zero, which is
    // world (10, 0, 0). That is where the world move of b starts: halfway to the origin is x = 5.
    a->SetParent(parent, false);
    b->SetParent(parent, false);
    Tweens::LocalMove(a, {1, 1, 0}, 0.5f).SetEase(Ease::Linear);
    Tweens::Move(b, {0, 0, 0}, 0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    ExpectNear(a->localPosition(), {0.5f, 0.5f, 0});
    ExpectNear(b->position(), {5, 0, 0});
    Run(0.25f);
    // The local end (1, 1, 0) goes through the parent's scale 2 and offset 10: x = 10 + 2 * 1 = 12
    // and y = 2 * 1 = 2.
    ExpectNear(a->position(), {12, 2, 0});
    ExpectNear(b->position(), {0, 0, 0});
}

// Two tweens run on one transform at the same time, so each may write only its own axis; writing
// back a whole stored vector would undo the other's progress. After 0.5 s x is halfway from 1 to
// 5, y has finished at -2 and z still holds 3. There is no parent, so local and world axes agree.
TEST_F(TweenTest, OneAxisMovesLeaveTheOtherAxesAndCombine) {
    Transform* t = Make("t", {1, 2, 3});
    Tweens::MoveX(t, 5, 1).SetEase(Ease::Linear);
    Tweens::LocalMoveY(t, -2, 0.5f).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectNear(t->position(), {3, -2, 3});
    Run(0.5f);
    ExpectNear(t->position(), {5, -2, 3});
    Tweens::MoveZ(t, 0, 0.25f);
    Tweens::LocalMoveX(t, 0, 0.25f);
    Run(0.25f);
    ExpectNear(t->position(), {0, -2, 0});
}

TEST_F(TweenTest, RotateTakesTheShortestWay) {
    struct Case {
        float from, to, midway;
    };
    // z angles in degrees: 350 -> 10 crosses 0, 0 -> 270 goes back through 315.
    const Case cases[] = {{350, 10, 0}, {0, 270, 315}, {30, 120, 75}, {-170, 170, 180}};
    for (const Case& c : cases) {
        // Drops the previous case's transform and tweens, so each row starts alone.
        Engine::Get().Reset();
        Transform* t = Make();
        t->SetEulerAngles({0, 0, c.from});
        Quaternion start = t->rotation();
        Tweens::Rotate(t, {0, 0, c.to}, 1).SetEase(Ease::Linear);
        // The angle between start and end bounds the whole path. For 350 -> 10 it is 20 degrees; a
        // tween going the long way round would soon be further than that from its start and fail
        // the check made on every frame.
        float total = Quaternion::Angle(start, Quaternion::Euler({0, 0, c.to}));
        for (int f = 0; f < 8; ++f) {
            Run(0.125f);
            EXPECT_LE(Quaternion::Angle(start, t->rotation()), total + kAngleEps) << c.from << " -> " << c.to;
            // The fourth frame of 0.125 s ends at 0.5 s, half of the duration, where a linear turn
            // must be at the midway angle.
            if (f == 3) {
                EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler({0, 0, c.midway})), kAngleEps)
                    << c.from << " -> " << c.to;
            }
        }
        EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler({0, 0, c.to})), kAngleEps);
    }
}

TEST_F(TweenTest, LocalRotateReachesEulerAnglesUnderARotatedParent) {
    Transform* parent = Make("parent");
    parent->SetEulerAngles({0, 90, 0});
    Transform* pin = Make("pin");
    pin->SetParent(parent, false);
    pin->SetLocalEulerAngles({90, 0, 0});
    // The duration is not a whole number of frames: 0.37 s ends inside the third frame, at 0.375
    // s, and the rotation must still land on its end. The result is compared as a quaternion
    // because different Euler triples can describe the same rotation.
    Tweens::LocalRotate(pin, {90, -30, -90}, 0.37f);
    Run(0.5f);
    EXPECT_LT(Quaternion::Angle(pin->localRotation(), Quaternion::Euler({90, -30, -90})), kAngleEps);
}

TEST_F(TweenTest, ScaleToVectorAndUniform) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Tweens::Scale(a, {2, 3, 4}, 0.5f).SetEase(Ease::Linear);
    Tweens::Scale(b, 1.15f, 0.5f);
    Run(0.25f);
    // Each axis starts from 1 and covers its own distance, so halfway gives 1 + 0.5 = 1.5, 1 + 1 =
    // 2 and 1 + 1.5 = 2.5.
    ExpectNear(a->localScale(), {1.5f, 2, 2.5f});
    Run(0.25f);
    EXPECT_EQ(a->localScale(), Vector3(2, 3, 4));
    EXPECT_EQ(b->localScale(), Vector3(1.15f, 1.15f, 1.15f));
}

TEST_F(TweenTest, PunchScaleSwingsAroundTheStartAndReturnsExactly) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    // The rows cover a weak and a full swing back, then elasticity 0 with a single swing and with
    // several, where the scale may not cross the start at all.
    const Case cases[] = {{8, 0.2f}, {10, 1}, {1, 0}, {3, 0}};
    for (const Case& c : cases) {
        Engine::Get().Reset();
        Transform* t = Make();
        const Vector3 start{0.7f, 0.7f, 0.7f};
        t->SetLocalScale(start);
        const float punch = -1.0f / 3;
        bool completed = false;
        Tweens::PunchScale(t, {punch, punch, punch}, 0.4f, c.vibrato, c.elasticity).OnComplete([&] {
            completed = true;
        });
        float towards = 0;  // furthest toward the punch
        float away = 0;     // furthest to the other side of the start
        // 45 frames of 0.01 s give 0.45 s for a 0.4 s punch. The cap makes a tween that never
        // completes fail the test instead of hanging it.
        for (int f = 0; f < 45 && !completed; ++f) {
            Engine::Get().Step(0.01f);
            // Measures the scale in units of the punch: 0 is the start, 1 the full punch, and
            // negative values lie beyond the start on the other side. Since punch is negative, a
            // shrinking scale gives a positive offset; 0.7 down to about 0.367 would be 1.
            float offset = (t->localScale().x - start.x) / punch;
            towards = std::max(towards, offset);
            away = std::min(away, offset);
            EXPECT_LE(offset, 1.0f);
        }
        EXPECT_TRUE(completed);
        EXPECT_EQ(t->localScale().x, start.x) << "vibrato " << c.vibrato;  // exactly, not nearly
        EXPECT_EQ(t->localScale().z, start.z);
        EXPECT_GT(towards, 0.5f);
        // Elasticity limits the swing back as a fraction of the punch, so 0.2 allows an offset
        // down to -0.2. The small margin absorbs float rounding.
        EXPECT_GE(away, -c.elasticity - 1e-6f);
        if (c.elasticity == 0) {
            EXPECT_EQ(away, 0.0f);
        } else if (c.vibrato > 1) {
            EXPECT_LT(away, 0.0f);
        }
    }
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        int loops;
        LoopType type;
        float at;        // seconds after the start
        float expected;  // x, moving 0 -> 1 over 1 s, linear
        bool active;
    };
    // Yoyo runs every second round backwards: at 1.25 s it is a quarter into the way back, so x =
    // 1 - 0.25 = 0.75. A finished yoyo rests where its last round ended, at 0 after two rounds and
    // at 1 after three. Loops of -1 never end; at 11.25 s eleven rounds are over, the twelfth runs
    // backwards, and x is again 0.75.
    const Case cases[] = {
        {3, LoopType::Restart, 1.25f, 0.25f, true},  {3, LoopType::Restart, 2.5f, 0.5f, true},
        {3, LoopType::Restart, 3.5f, 1, false},      {2, LoopType::Yoyo, 1.25f, 0.75f, true},
        {2, LoopType::Yoyo, 2.5f, 0, false},         {3, LoopType::Yoyo, 3.5f, 1, false},
        {-1, LoopType::Yoyo, 10.25f, 0.25f, true},   {-1, LoopType::Yoyo, 11.25f, 0.75f, true},
        {-1, LoopType::Restart, 7.75f, 0.75f, true},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        Transform* t = Make();
        int completions = 0;
        Tween tw =
            Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        // Every instant in the table is a multiple of 0.25, so this longer frame still lands
        // exactly on it, for example 41 frames for 10.25 s.
        Run(c.at, 0.25f);
        SCOPED_TRACE(std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo at " : " restart at ") +
                     std::to_string(c.at));
        EXPECT_NEAR(t->position().x, c.expected, 1e-4f);
        EXPECT_EQ(tw.IsActive(), c.active);
        // Completion belongs to the tween as a whole: the ends of single rounds do not fire it,
        // and an endless tween has not fired it at all.
        EXPECT_EQ(completions, c.active ? 0 : 1);
    }
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartWhenItEnds) {
    Transform* t = Make();
    Tweens::MoveX(t, 2, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_EQ(t->position().x, 0);
    t->SetPosition({1, 0, 0});  // moved during the delay: the tween starts from here
    // The clock now stands at 0.75 s: the delay used 0.5 s and the motion has run for 0.25 of its
    // 0.5 s. Halfway from the new start 1 to 2 is 1.5; a start read when the tween was made would
    // give 1.
    Run(0.5f);
    EXPECT_NEAR(t->position().x, 1.5f, 1e-4f);
    Run(0.25f);
    EXPECT_EQ(t->position().x, 2);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    Transform* t = Make("t", {2, 1, 0});
    // The offsets are added to the values at the start: (2, 1, 0) + (1, -1, 0) = (3, 0, 0), and
    // scale 1 + 1 = 2 on each axis.
    Tweens::LocalMove(t, {1, -1, 0}, 0.25f).SetRelative();
    Tweens::Scale(t, {1, 1, 1}, 0.25f).SetRelative();
    Run(0.25f);
    ExpectNear(t->position(), {3, 0, 0});
    ExpectNear(t->localScale(), {2, 2, 2});
}

// SetUpdate(true) puts the ui tween on unscaled time. The game tween gains 0.25, then nothing
// while the scale is 0, then 0.25 * 2 = 0.5, reaching 0.75. The ui tween advances by real frame
// time throughout and is done after 1 s.
TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensButNotUnscaledOnes) {
    Transform* game = Make("game");
    Transform* ui = Make("ui");
    Tweens::MoveX(game, 1, 1).SetEase(Ease::Linear);
    Tweens::MoveX(ui, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    Run(0.25f);
    Time::SetTimeScale(0);
    Run(0.5f);
    EXPECT_NEAR(game->position().x, 0.25f, 1e-4f);
    EXPECT_NEAR(ui->position().x, 0.75f, 1e-4f);
    Time::SetTimeScale(2);
    Run(0.25f);
    EXPECT_NEAR(game->position().x, 0.75f, 1e-4f);
    EXPECT_NEAR(ui->position().x, 1, 1e-4f);
}

TEST_F(TweenTest, KillStopsWithoutCallbackCompleteJumpsToTheEnd) {
    enum class Action { Kill, KillCompleting, Complete };
    struct Case {
        Action action;
        int loops;
        LoopType type;
        bool fires;
        float x;  // after the action; moving 0 -> 1 over 1 s, linear, action at 0.25 s
    };
    const Case cases[] = {
        {Action::Kill, 1, LoopType::Restart, false, 0.25f},
        {Action::KillCompleting, 1, LoopType::Restart, true, 1},
        {Action::Complete, 1, LoopType::Restart, true, 1},
        {Action::Complete, 2, LoopType::Yoyo, true, 0},   // two yoyo rounds end on the start
        {Action::Complete, -1, LoopType::Yoyo, true, 1},  // endless: end of the forward round
        {Action::Kill, -1, LoopType::Restart, false, 0.25f},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        Transform* t = Make();
        int fired = 0;
        Tween tw = Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++fired; });
        Run(0.25f);
        if (c.action == Action::Kill) tw.Kill();
        if (c.action == Action::KillCompleting) tw.Kill(true);
        if (c.action == Action::Complete) tw.Complete();
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        EXPECT_NEAR(t->position().x, c.x, 1e-4f);
        EXPECT_FALSE(tw.IsActive());
        // Steps on after the ending, since a tween that was ended but still updated would show up
        // only in later frames.
        Run(0.5f);
        EXPECT_NEAR(t->position().x, c.x, 1e-4f);  // and nothing moves it any more
        EXPECT_EQ(fired, c.fires ? 1 : 0);
    }
}

TEST_F(TweenTest, CompleteBeforeTheFirstFrameReadsTheStartAndEnds) {
    Transform* t = Make("t", {1, 0, 0});
    bool fired = false;
    Tween tw = Tweens::MoveX(t, 2, 1).SetRelative().SetDelay(3).OnComplete([&] { fired = true; });
    // Called before any frame has run and with 3 s of delay pending. Completing has to skip the
    // delay and still read the start, because the relative end depends on it: 1 + 2 = 3.
    tw.Complete();
    EXPECT_TRUE(fired);
    EXPECT_EQ(t->position().x, 3);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    int fired = 0;
    Tween ta = Tweens::MoveX(a, 1, 1).OnComplete([&] { ++fired; });
    Tween tb = Tweens::Scale(b, 2, 1).OnComplete([&] { ++fired; });
    // A timed tween whose setter touches a: it names a as its target.
    Ref<Transform> ra(a);
    // The getter and setter are opaque functions, so SetTarget is what ties this tween to the life
    // of a's object. The setter passes x through unchanged and writes only y.
    Tween tv = Tweens::To([ra] { return ra->position().y; },
                          [ra](float y) {
                              ra->SetPosition({ra->position().x, y, 0});
                          },
                          5, 1)
                   .SetTarget(a->gameObject())
                   .OnComplete([&] { ++fired; });
    Run(0.25f);
    Object::Destroy(a->gameObject());
    Object::DestroyImmediate(b->gameObject());
    // Runs beyond the 1 s duration of all three tweens, so one that had survived its target would
    // have fired its callback by now.
    Run(1.5f);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FALSE(tv.IsActive());
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, CallbackDestroyingAnotherTargetMidFrame) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Transform* c = Make("c");
    bool bFired = false;
    // All three tweens end in the same frame and are updated in the order they were made. This
    // callback therefore destroys b just before b's tween has its turn, while the update is still
    // walking over the tweens.
    Tweens::MoveX(a, 1, 0.25f).OnComplete([b] { Object::DestroyImmediate(b->gameObject()); });
    Tweens::MoveX(b, 1, 0.25f).OnComplete([&] { bFired = true; });
    Tweens::MoveX(c, 1, 0.25f);
    Run(0.5f);
    EXPECT_FALSE(bFired);
    EXPECT_EQ(c->position().x, 1);  // the tween after the dead one was not skipped
}

TEST_F(TweenTest, KillByTarget) {
    Transform* a = Make("a");
    Transform* child = Make("child");
    child->SetParent(a);
    Transform* other = Make("other");
    Tween move = Tweens::MoveX(a, 1, 1);
    Tween scale = Tweens::Scale(a, 2, 1);
    Tween onObject = Tweens::To([] { return 0.0f; }, [](float) {}, 1, 1).SetTarget(a->gameObject());
    Tween childMove = Tweens::MoveX(child, 1, 1);
    Tween otherMove = Tweens::MoveX(other, 1, 1);
    Run(0.25f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(a->gameObject()));
    // The three are the move, the scale and the value tween aimed at the game object. Kill returns
    // how many tweens it ended, so a second call for the same target gives 0, as shown for other
    // below.
    EXPECT_EQ(Tweens::Kill(a), 3);  // the transform stands for its whole object, not its children
    EXPECT_FALSE(Tweens::IsTweening(a)) << "what Kill finds, IsTweening sees";
    EXPECT_TRUE(Tweens::IsTweening(child));
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(onObject.IsActive());
    EXPECT_TRUE(childMove.IsActive());
    EXPECT_TRUE(otherMove.IsActive());
    // Matching also works the other way round: a tween made on the transform is found through its
    // game object.
    EXPECT_EQ(Tweens::Kill(other->gameObject()), 1);
    EXPECT_FALSE(otherMove.IsActive());
    EXPECT_EQ(Tweens::Kill(other), 0);
    EXPECT_FALSE(Tweens::IsTweening(other));
    Tweens::MoveX(other, 2, 0.1f);
    EXPECT_TRUE(Tweens::IsTweening(other));
    Run(0.25f);
    EXPECT_FALSE(Tweens::IsTweening(other)) << "a finished tween is no longer running";

    // With complete: the end value and the callback.
    bool fired = false;
    Tweens::MoveY(other, 3, 1).OnComplete([&] { fired = true; });
    Run(0.25f);
    EXPECT_EQ(Tweens::Kill(other, true), 1);
    EXPECT_TRUE(fired);
    EXPECT_EQ(other->position().y, 3);
}

// Kill by target finds a tween under the target it has now, and completes them in the order
// they were made, also when a completion callback kills by target in its turn.
TEST_F(TweenTest, KillByTargetAfterRetargetingAndFromCallbacks) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    // The second SetTarget replaces the first, so the tween no longer counts as one of a's.
    Tween moved = Tweens::To([] { return 0.0f; }, [](float) {}, 1, 1).SetTarget(a).SetTarget(b);
    EXPECT_EQ(Tweens::Kill(a), 0);
    EXPECT_TRUE(moved.IsActive());

    std::vector<std::string> order;
    Tween bScale = Tweens::Scale(b, 2, 1);
    Tweens::MoveX(a, 1, 1).OnComplete([&] {
        order.push_back("first");
        EXPECT_EQ(Tweens::Kill(b), 2);  // the retargeted tween and the scale, without their callbacks
    });
    Tweens::MoveY(a, 1, 1).OnComplete([&] { order.push_back("second"); });
    Run(0.25f);
    // Counts only the two tweens of a, not the two that the first callback kills in its nested
    // call. That nested Kill must not disturb the outer one, which still has to complete the
    // second tween.
    EXPECT_EQ(Tweens::Kill(a, true), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(moved.IsActive());
    EXPECT_FALSE(bScale.IsActive());
    EXPECT_EQ(Tweens::Kill(b), 0);
}

// Stands in for a UI widget: a component that tweens address by SetTarget.
class Widget final : public Component {
    RG_COMPONENT(Widget)

public:
    float alpha = 1;
};

TEST_F(TweenTest, KillByComponentMatchesOnlyThatComponent) {
    Transform* t = Make();
    auto* widget = t->gameObject()->AddComponent<Widget>();
    // Builds a 1 s fade of alpha to 0 with the widget itself as target, so that it can be told
    // apart from tweens aimed at the object.
    auto fadeOf = [](Widget* w) {
        Ref<Widget> r(w);
        return Tweens::To([r] { return r->alpha; }, [r](float a) { r->alpha = a; }, 0, 1).SetTarget(w);
    };
    Tween move = Tweens::MoveX(t, 1, 1);
    Tween fade = fadeOf(widget);
    EXPECT_EQ(Tweens::Kill(widget), 1);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(move.IsActive());
    // The object (or its transform) stands for all of its components.
    fade = fadeOf(widget);
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_FALSE(fade.IsActive());
    // A destroyed widget ends its fade silently, the object's own tweens go on.
    bool fired = false;
    move = Tweens::MoveX(t, 1, 1);
    fade = fadeOf(widget).OnComplete([&] { fired = true; });
    Object::DestroyImmediate(widget);
    // Runs past the 1 s duration of both tweens: the move must have arrived, while the fade must
    // have ended without its callback.
    Run(1.25f);
    EXPECT_FALSE(fired);
    EXPECT_EQ(t->position().x, 1);
}

TEST_F(TweenTest, CallbacksStartAndKillTweensDuringTheUpdate) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Transform* c = Make("c");
    // Declared before the callback that uses them, which captures them by reference: tb is
    // assigned only after that callback has been registered, and tc and self only when it runs.
    Tween tb;
    Tween tc;
    Tween self;
    int selfFired = 0;
    Tweens::MoveX(a, 1, 0.25f).OnComplete([&] {
        tb.Kill();                                              // a later tween of this frame
        tc = Tweens::MoveX(c, 1, 0.25f).SetEase(Ease::Linear);  // starts from the next frame
        self = Tweens::MoveY(a, 1, 0.25f);
        self.OnComplete([&] {
            ++selfFired;
            self.Kill();      // killing itself from its own callback
            self.Complete();  // and a second ending does nothing
        });
    });
    tb = Tweens::MoveX(b, 1, 1).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_FALSE(tb.IsActive());
    // b moved only in the first frame, to 0.125. In the second frame a's tween comes first and its
    // callback kills tb, so b never reaches 0.25.
    EXPECT_NEAR(b->position().x, 0.125f, 1e-4f);  // killed before its turn in that frame
    // The tween on c was made during the second frame and is not advanced in it; one further frame
    // then brings it to 0.125 / 0.25 = 0.5.
    EXPECT_EQ(c->position().x, 0);
    Run(0.125f);
    EXPECT_NEAR(c->position().x, 0.5f, 1e-4f);
    Run(0.5f);
    EXPECT_EQ(c->position().x, 1);
    EXPECT_EQ(selfFired, 1);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, CompleteFromInsideItsOwnStepEndsOnce) {
    Transform* t = Make();
    int fired = 0;
    Sequence seq = Tweens::NewSequence();
    // Runs while the sequence is being stepped, so Complete re-enters it. The nested call finishes
    // the sequence, including the move appended after this callback, and the interrupted outer
    // step must not end it again. Only 0.125 s of the 1 s move pass, so x = 1 can come only from
    // Complete.
    seq.AppendCallback([&] { seq.Complete(); });
    seq.Append(Tweens::MoveX(t, 1, 1));
    seq.OnComplete([&] { ++fired; });
    Run(0.125f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(t->position().x, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, ValueTweensOfEveryType) {
    float f = 1;
    Vector2 v2{0, 0};
    Vector3 v3{0, 0, 0};
    Color c{1, 1, 1, 1};
    Tweens::To([&] { return f; }, [&](float x) { f = x; }, 3, 0.5f).SetEase(Ease::Linear);
    Tweens::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2{0, 150}, 0.5f).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3{2, 4, 6}, 0.5f).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 1, 1, 0}, 0.5f).SetEase(Ease::Linear);
    // Half of the duration gives the midpoints: f = (1 + 3) / 2 = 2, v2.y = 150 / 2 = 75 and alpha
    // 0.5. Red has equal start and end and must stay exactly 1.
    Run(0.25f);
    EXPECT_NEAR(f, 2, 1e-5f);
    EXPECT_NEAR(v2.y, 75, 1e-3f);
    ExpectNear(v3, {1, 2, 3});
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    EXPECT_EQ(c.r, 1);
    Run(0.25f);
    EXPECT_EQ(f, 3);
    EXPECT_EQ(c.a, 0);
}

TEST_F(TweenTest, PauseAndPlay) {
    Transform* t = Make();
    Tween tw = Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear);
    Run(0.25f);
    tw.Pause();
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    // Time spent paused does not count. The tween resumes from 0.25 and another 0.25 s takes it to
    // 0.5, not to the end.
    Run(0.5f);
    EXPECT_NEAR(t->position().x, 0.25f, 1e-4f);
    tw.Play();
    Run(0.25f);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, ResetLeavesNoTweenBehind) {
    int fired = 0;
    float value = 0;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1, 0.25f).OnComplete([&] { ++fired; });
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.25f).AppendCallback([&] { ++fired; });
    Tweens::MoveX(Make(), 1, 1);
    // The sequence counts as one active tween beside the value tween and the move.
    EXPECT_EQ(Tweens::activeCount(), 3);
    Engine::Get().Reset();
    EXPECT_EQ(Tweens::activeCount(), 0);
    EXPECT_FALSE(s.IsActive());
    // Passes the 0.25 s at which the value tween and the sequence callback would have fired, had
    // either outlived the reset.
    Run(0.5f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, KillAll) {
    int fired = 0;
    for (int i = 0; i < 5; ++i) Tweens::MoveX(Make(), 1, 1).OnComplete([&] { ++fired; });
    Tweens::NewSequence().AppendInterval(1);
    // Five moves and one sequence make six; without the completing flag none of the callbacks
    // fire.
    EXPECT_EQ(Tweens::KillAll(), 6);
    EXPECT_EQ(Tweens::activeCount(), 0);
    Run(1.5f);
    EXPECT_EQ(fired, 0);
    for (int i = 0; i < 3; ++i) Tweens::MoveX(Make(), 1, 1).OnComplete([&] { ++fired; });
    EXPECT_EQ(Tweens::KillAll(true), 3);
    EXPECT_EQ(fired, 3);
}

TEST_F(TweenTest, CapacityGrowsPastTheSetting) {
    Tweens::SetCapacity(4000, 1000);
    // The pool holds at least the sum of both settings, 4000 + 1000. The 6000 tweens made next
    // exceed that and force it to grow while tweens are active.
    EXPECT_GE(Tweens::capacity(), 5000);
    const int n = 6000;
    std::vector<float> values(n, 0);
    for (int i = 0; i < n; ++i)
        Tweens::To([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; }, float(i), 0.5f);
    EXPECT_GE(Tweens::capacity(), n);
    EXPECT_EQ(Tweens::activeCount(), n);
    Run(0.5f);
    int right = 0;
    // Exact comparison works because every whole number up to 6000 has an exact float form and a
    // finished tween writes its end value itself.
    for (int i = 0; i < n; ++i) right += values[i] == float(i);
    EXPECT_EQ(right, n);
    EXPECT_EQ(Tweens::activeCount(), 0);
    // The freed slots are used again: the pool does not grow further.
    int before = Tweens::capacity();
    for (int i = 0; i < n; ++i) Tweens::To([] { return 0.0f; }, [](float) {}, 1, 0.5f);
    EXPECT_EQ(Tweens::capacity(), before);
}

TEST_F(TweenTest, BadInputIsReportedAndHarmless) {
    Log::Capture log;
    // A failed creation returns an inert handle instead of throwing, so the chained setters, Kill,
    // Complete and Duration can all be called on it without a check. The fault is logged once, at
    // creation.
    Tween none = Tweens::Move(nullptr, {1, 1, 1}, 1);
    EXPECT_FALSE(none.IsActive());
    none.SetEase(Ease::Linear).SetLoops(3).OnComplete([] {});
    none.Kill();
    none.Complete();
    EXPECT_EQ(none.Duration(), 0);
    EXPECT_EQ(log.Count("no transform"), 1);

    Transform* t = Make();
    Tween negative = Tweens::MoveX(t, 1, -2);
    EXPECT_EQ(log.Count("duration"), 1);
    Run(0.125f);
    EXPECT_EQ(t->position().x, 1);  // treated as an instant tween
    EXPECT_FALSE(negative.IsActive());

    Tween stale = Tweens::MoveX(t, 2, 0.125f);
    Run(0.25f);
    Tween reused = Tweens::MoveX(t, 5, 1);  // may take the stale handle's slot
    // The handle refers to a tween that has already finished. Killing through it must do nothing,
    // even if the newer tween now occupies the same slot.
    stale.Kill();
    EXPECT_TRUE(reused.IsActive());

    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    EXPECT_EQ(log.Count("no target"), 1);
    Tweens::SetCapacity(-1, 10);
    EXPECT_EQ(log.Count("SetCapacity"), 1);
    Tweens::To(
        std::function<float()>{}, [](float) {}, 1, 1);
    EXPECT_EQ(log.Count("getter and the setter"), 1);
    // Both arguments are out of range, vibrato 0 and elasticity 3, and each gets its own message.
    Tweens::PunchScale(t, {1, 1, 1}, 1, 0, 3);
    EXPECT_EQ(log.Count("vibrato"), 1);
    EXPECT_EQ(log.Count("elasticity"), 1);
}

}  // namespace
}  // namespace rg
