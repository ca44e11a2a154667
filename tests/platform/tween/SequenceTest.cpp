/*
 * Checks how sequences lay out tweens, pauses and callbacks in time, and how they end. The usual
 * test builds a sequence, lets game time pass with Run, then compares positions, fired callbacks
 * and the state of the handle. Most times are binary fractions such as 0.125 and 0.25, so frames
 * land exactly on the instants being checked. Building comes before the first Run, because a
 * sequence that has begun refuses further items.
 */
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenTestSupport.h"

namespace rg {
namespace {

using tweentest::ExpectNear;
using tweentest::kFrame;
using tweentest::TweenFixture;

// Records what happened at which game time.
struct Journal {
    // Entries stand in firing order, so comparing the whole vector checks order, times and number
    // of calls at once.
    std::vector<std::string> events;
    // The returned callback keeps a pointer to this journal, so the journal must outlive whatever
    // holds the callback. The time is read when the callback fires, not when Note is called.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(Time::time())); };
    }
    static std::string At(const std::string& what, double t) { return what + "@" + std::to_string(t); }
};

class SequenceTest : public TweenFixture {};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbacksKeepTheirTimes) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Journal j;
    Sequence s = Tweens::NewSequence();
    // The first move of a takes 0 to 0.5, the pause lasts to 0.75 and the way back to 1.0. Join
    // starts b together with the item appended before it, so its 0.25 s add nothing to the length.
    s.Append(Tweens::MoveX(a, 1, 0.5f).SetEase(Ease::Linear).OnComplete(j.Note("a")))
        .Join(Tweens::MoveY(b, 2, 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .AppendCallback(j.Note("pause over"))
        .Append(Tweens::MoveX(a, 0, 0.25f).SetEase(Ease::Linear))  // starts from where the first move ended
        .AppendCallback(j.Note("last"))
        .OnComplete(j.Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Run(0.25f);
    EXPECT_NEAR(a->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(b->position().y, 2, 1e-4f);  // the joined move ran at the same time, and is done
    Run(0.5f);
    EXPECT_EQ(a->position().x, 1);
    Run(0.125f);
    EXPECT_NEAR(a->position().x, 0.5f, 1e-4f);
    // This runs on to 1.375, yet the last two journal entries must read 1.0, the callback ahead of
    // the completion.
    Run(0.5f);
    EXPECT_EQ(a->position().x, 0);
    const std::vector<std::string> expected = {Journal::At("a", 0.5), Journal::At("pause over", 0.75),
                                               Journal::At("last", 1.0), Journal::At("done", 1.0)};
    EXPECT_EQ(j.events, expected);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ItemsAtOneInstantRunInTheOrderAdded) {
    Transform* ball = Make("ball", {3, 0, 0});
    Transform* slot = Make("slot", {10, 5, 0});
    std::vector<std::string> order;
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([&] { order.push_back("first"); });
    s.AppendCallback([&] {
        order.push_back("reparent");
        ball->SetParent(slot);  // the next move reads its start in the new parent's space
    });
    s.Append(Tweens::LocalMoveX(ball, 0, 0.125f).SetEase(Ease::Linear));
    s.InsertCallback(0, [&] { order.push_back("inserted at 0"); });
    Run(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "reparent", "inserted at 0"}));
    // Reparenting keeps the world position, so the ball's local position becomes (-7, -5, 0).
    // Local x then goes to 0, which is world (10, 0, 0).
    ExpectNear(ball->position(), {10, 0, 0});
}

TEST_F(SequenceTest, InsertPlacesATweenAtAnyTime) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(a, 1, 1).SetEase(Ease::Linear));
    // Insert takes a time counted from the sequence's start, so b runs from 0.5 to 0.75 beside a's
    // longer move. At 0.625 b is halfway.
    s.Insert(0.5f, Tweens::MoveX(b, 1, 0.25f).SetEase(Ease::Linear));
    Run(0.5f);
    EXPECT_EQ(b->position().x, 0);
    Run(0.125f);
    EXPECT_NEAR(b->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(a->position().x, 0.625f, 1e-4f);
}

TEST_F(SequenceTest, RestartLoopsRewindTheTweensAndRepeatTheCallbacks) {
    Transform* hand = Make("hand", {0, 0, 0});
    Transform* circle = Make("circle");
    std::vector<float> callbackTimes;
    int done = 0;
    // The tutorial's hand: show the circle, grow it, move, wait; again from the start.
    Sequence s = Tweens::NewSequence();
    // One round lasts 0.25 + 0.5 + 0.25 = 1 s, so three rounds end at 3 s, the sum of the Run
    // calls below.
    s.AppendCallback([&] { callbackTimes.push_back(float(Time::time())); })
        .Append(Tweens::Scale(circle, 1.5f, 0.25f).SetEase(Ease::Linear))
        .Append(Tweens::Move(hand, {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .SetLoops(3)
        .OnComplete([&] { ++done; });
    Run(0.5f);
    EXPECT_NEAR(hand->position().x, 2, 1e-4f);
    Run(0.5f);  // the second round has just begun: the hand is back at its start
    EXPECT_NEAR(hand->position().x, 0, 1e-4f);
    EXPECT_NEAR(circle->localScale().x, 1, 1e-4f);
    Run(0.125f);
    EXPECT_NEAR(circle->localScale().x, 1.25f, 1e-4f);
    Run(1.875f);
    // No frame falls on time 0, so the first callback is seen at the end of the first frame,
    // 0.125. The later rounds begin exactly on a frame.
    EXPECT_EQ(callbackTimes, (std::vector<float>{0.125f, 1.0f, 2.0f}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(hand->position().x, 4);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayBack) {
    Transform* t = Make();
    Journal j;
    Sequence s = Tweens::NewSequence();
    // The forward round ends at 0.5 and the way back at 1.0. The callback sits on the turning
    // point and must fire once, not again as the second round plays back.
    s.Append(Tweens::MoveX(t, 1, 0.5f).SetEase(Ease::Linear)).AppendCallback(j.Note("end")).SetLoops(2, LoopType::Yoyo);
    Run(0.75f);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
    Run(0.25f);
    EXPECT_EQ(t->position().x, 0);
    EXPECT_EQ(j.events, (std::vector<std::string>{Journal::At("end", 0.5)}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PinSwingAndBackTakesTheShortWayAndEndsOnTheRestAngles) {
    Transform* pin = Make("pin");
    const Vector3 rest{90, 0, -90};
    pin->SetLocalEulerAngles(rest);
    Quaternion restQ = pin->localRotation();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalRotate(pin, {90, 30, -90}, 0.37f)).Append(Tweens::LocalRotate(pin, rest, 0.15f));
    float widest = 0;
    // Sixty steps of 0.01 s cover the 0.52 s of both rotations. A detour would push the widest
    // angle over 30.1 degrees, and a swing that fell short would leave it under 29.
    for (int f = 0; f < 60; ++f) {
        Engine::Get().Step(0.01f);
        widest = std::max(widest, Quaternion::Angle(restQ, pin->localRotation()));
    }
    EXPECT_LT(widest, 30.1f);
    EXPECT_GT(widest, 29.0f);
    EXPECT_LT(Quaternion::Angle(restQ, pin->localRotation()), 0.1f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
    Transform* t = Make();
    Log::Capture log;
    Tween move = Tweens::MoveX(t, 1, 1).SetEase(Ease::Linear);
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(1).Append(move);
    EXPECT_EQ(Tweens::activeCount(), 1);  // the sequence only
    Run(0.5f);
    EXPECT_EQ(t->position().x, 0);  // not moving on its own
    // A nested tween cannot be ended or changed through its own handle, so both calls are refused
    // and logged. Had the loops been taken, the duration below would be 4, not 2.
    move.Complete();
    move.SetLoops(3);
    EXPECT_EQ(log.Count("belongs to a sequence"), 2);
    // The nested handle reports the state of its sequence: it counts as playing even during the
    // interval before its turn.
    EXPECT_TRUE(move.IsPlaying());
    s.Pause();
    EXPECT_FALSE(move.IsPlaying());
    s.Play();
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Run(1.0f);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, NestedSequencesPlayAndRewind) {
    Transform* t = Make();
    int inner = 0;
    Sequence in = Tweens::NewSequence();
    in.Append(Tweens::MoveX(t, 1, 0.25f).SetEase(Ease::Linear)).AppendCallback([&] { ++inner; });
    Sequence out = Tweens::NewSequence();
    // An outer round is 0.25 s of the inner sequence plus a 0.25 s pause. At 0.625 the second
    // round is 0.125 in, so the inner move is halfway again.
    out.Append(in).AppendInterval(0.25f).SetLoops(2);
    Run(0.125f);
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
    Run(0.5f);  // second round, rewound and replayed for one frame
    EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
    Run(0.5f);
    EXPECT_EQ(inner, 2);
    EXPECT_FALSE(out.IsActive());
}

TEST_F(SequenceTest, CallbackKillingItsOwnEndlessSequence) {
    Transform* ball = Make("ball");
    int after = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveY(ball, 1, 0.25f).SetEase(Ease::Linear));
    // The kill comes while the sequence is stepping through its items at 0.25. The next callback,
    // the second move, the loop and the completion must be dropped, so y stays at 1.
    s.AppendCallback([&] { s.Kill(); });
    s.AppendCallback([&] { ++after; });
    s.Append(Tweens::MoveY(ball, 5, 0.25f));
    s.SetLoops(-1);
    s.OnComplete([&] { ++after; });
    Run(1.0f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(ball->position().y, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillVersusComplete) {
    for (bool complete : {false, true}) {
        Engine::Get().Reset();
        Transform* a = Make("a");
        Transform* b = Make("b");
        std::vector<std::string> fired;
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::MoveX(a, 1, 0.5f).OnComplete([&] { fired.push_back("a"); }))
            .AppendCallback([&] { fired.push_back("between"); })
            .Append(Tweens::MoveX(b, 2, 0.5f))
            .OnComplete([&] { fired.push_back("done"); });
        Run(0.25f);
        // With true, the rest is played out at once in timeline order and both moves jump to their
        // ends. With false, a stays partway and b has not begun.
        s.Kill(complete);
        Run(1.0f);
        if (complete) {
            EXPECT_EQ(fired, (std::vector<std::string>{"a", "between", "done"}));
            EXPECT_EQ(a->position().x, 1);
            EXPECT_EQ(b->position().x, 2);
        } else {
            EXPECT_TRUE(fired.empty());
            EXPECT_LT(a->position().x, 1);
            EXPECT_EQ(b->position().x, 0);
        }
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(SequenceTest, CompletingAnEndlessSequenceEndsItsCurrentRound) {
    Transform* t = Make();
    int rounds = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(t, 1, 1)).AppendCallback([&] { ++rounds; }).SetLoops(-1);
    // Two rounds are over and the third is halfway. Complete finishes that one, firing its
    // callback, and does not go on to a fourth.
    Run(2.5f);
    EXPECT_EQ(rounds, 2);
    s.Complete();
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(t->position().x, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DiesSilentlyWhenAllItsTargetsAreGone) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    int fired = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(a, 1, 1)).Join(Tweens::MoveX(b, 1, 1)).AppendCallback([&] { ++fired; });
    s.OnComplete([&] { ++fired; });
    Run(0.25f);
    // Losing one target ends that nested move alone. Once b is gone too, the sequence ends, and
    // neither its last callback nor OnComplete fires.
    Object::DestroyImmediate(a->gameObject());
    Run(0.125f);
    EXPECT_TRUE(s.IsActive());  // b still moves
    Object::Destroy(b->gameObject());
    Run(1.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillByTargetStopsNestedTweensAndTheSequenceGoesOn) {
    Transform* ball = Make("ball");
    Transform* other = Make("other");
    bool reached = false;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveY(ball, 1, 0.5f).SetEase(Ease::Linear))
        .Join(Tweens::MoveY(other, 1, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { reached = true; });
    Run(0.25f);
    // The one match is the nested move; the sequence has no target of its own. The ball stays at
    // 0.5 while the sequence plays on.
    EXPECT_EQ(Tweens::Kill(ball), 1);
    Run(0.5f);
    EXPECT_NEAR(ball->position().y, 0.5f, 1e-4f);
    EXPECT_EQ(other->position().y, 1);
    EXPECT_TRUE(reached);
    // A sequence with a target of its own goes with it.
    Sequence tagged = Tweens::NewSequence().SetTarget(other);
    tagged.AppendInterval(1);
    // The first sequence ended at 0.5, so the tagged one is the single match left.
    EXPECT_EQ(Tweens::Kill(other->gameObject()), 1);
    EXPECT_FALSE(tagged.IsActive());
}

TEST_F(SequenceTest, EmptyAndInstantSequencesEndOnTheirFirstFrame) {
    int fired = 0;
    Sequence empty = Tweens::NewSequence();
    empty.OnComplete([&] { ++fired; });
    Sequence instant = Tweens::NewSequence();
    instant.AppendCallback([&] { ++fired; }).AppendCallback([&] { ++fired; });
    EXPECT_TRUE(empty.IsPlaying());
    // One completion and two callbacks make three. Even a sequence of zero length waits for a
    // frame before it ends.
    Run(kFrame);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(instant.IsActive());
}

TEST_F(SequenceTest, TimeScaleZeroHoldsASequence) {
    bool fired = false;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.25f).AppendCallback([&] { fired = true; });
    Run(0.125f);
    // The held second adds nothing: 0.125 before it and 0.125 after it make up the interval.
    Time::SetTimeScale(0);
    Run(1.0f);
    EXPECT_FALSE(fired);
    Time::SetTimeScale(1);
    Run(0.125f);
    EXPECT_TRUE(fired);
}

TEST_F(SequenceTest, BuildingMistakesAreReported) {
    Transform* t = Make();
    Log::Capture log;
    Tween started = Tweens::MoveX(t, 1, 1);
    Run(kFrame);
    Sequence s = Tweens::NewSequence();
    s.Append(started);
    EXPECT_EQ(log.Count("already started"), 1);
    Tween endless = Tweens::MoveY(t, 1, 0.25f).SetLoops(-1);
    s.Append(endless);
    EXPECT_EQ(log.Count("endless"), 1);
    // The refused tween adds nothing to the length, while the endless one is reported and counts
    // as a single round of 0.25 s.
    EXPECT_FLOAT_EQ(s.Duration(), 0.25f);
    Sequence other = Tweens::NewSequence();
    Tween shared = Tweens::MoveZ(t, 1, 1);
    s.Append(shared);
    other.Append(shared);
    EXPECT_EQ(log.Count("already belongs"), 1);
    s.Append(s);
    EXPECT_EQ(log.Count("itself"), 1);
    s.AppendInterval(-1);
    s.AppendCallback(nullptr);
    EXPECT_EQ(log.Count("interval must"), 1);
    EXPECT_EQ(log.Count("no callback"), 1);
    // After this frame the sequence itself has begun, so the next Append is refused with the same
    // message as the started tween.
    Run(kFrame);
    s.Append(Tweens::MoveX(t, 0, 1));
    EXPECT_EQ(log.Count("already started"), 2);
}

}  // namespace
}  // namespace rg
