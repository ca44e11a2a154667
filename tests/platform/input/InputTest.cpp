/*
 * Feeds raw mouse, touch, key and wheel events and checks what the game sees of them frame by
 * frame. A fed event waits in a queue until the next engine step applies it, so each check comes
 * after a Frame(). When events would hide one another within a single frame, the later ones stay
 * queued for the next, in order. The state is static, hence the resets in the fixture.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace rg {
namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Input::Install();
    }
    void TearDown() override { Input::Reset(); }
    static void Frame() { Engine::Get().Step(1.0f / 60); }

    // Button 0 as (down this frame, held, up this frame).
    static std::tuple<bool, bool, bool> Primary() {
        return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
    }
};

using Flags = std::tuple<bool, bool, bool>;

// Also follows the position, which each button event carries with it just as a move does.
TEST_F(InputTest, PressLastsOneFrameHeldUntilReleaseUpLastsOneFrame) {
    Input::FeedMouseButton(0, true, {100, 200});
    Frame();
    EXPECT_EQ(Primary(), Flags(true, true, false));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    Input::FeedMouseMove({110, 220});
    Frame();
    EXPECT_EQ(Primary(), Flags(false, true, false));
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 220, 0));
    Input::FeedMouseButton(0, false, {120, 230});
    Frame();
    EXPECT_EQ(Primary(), Flags(false, false, true));
    Frame();
    EXPECT_EQ(Primary(), Flags(false, false, false));
    EXPECT_EQ(Input::touchCount(), 0);  // a mouse makes no touches
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreSpreadOverTwo) {
    Input::FeedMouseButton(0, true, {5, 5});
    Input::FeedMouseButton(0, false, {5, 5});
    Input::FeedKey(KeyCode::Space, true);  // queued behind the release, so it waits too
    Frame();
    EXPECT_EQ(Primary(), Flags(true, true, false));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    // The release and the key are left: the press took this frame, and applying the release too
    // would have hidden the hold from the game.
    EXPECT_EQ(Input::queuedEventCount(), 2u);
    Frame();
    EXPECT_EQ(Primary(), Flags(false, false, true));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_EQ(Input::queuedEventCount(), 0u);
}

TEST_F(InputTest, RepeatedEventsChangeNothing) {
    Input::FeedMouseButton(0, true, {1, 1});
    Frame();
    // A second press without a release must not give a second down flag, though the button stays
    // held.
    Input::FeedMouseButton(0, true, {2, 2});  // already down
    Frame();
    EXPECT_EQ(Primary(), Flags(false, true, false));
    Input::FeedMouseButton(0, false, {2, 2});
    Input::FeedMouseButton(0, false, {2, 2});
    // The first frame shows the release. The second would show another one if the repeated event
    // had been kept for it.
    Frame();
    Frame();
    EXPECT_EQ(Primary(), Flags(false, false, false));
}

TEST_F(InputTest, TouchDrivesThePointerOnceEvenWhenAlsoReportedAsAMouse) {
    // The system reports the finger as a touch and again as a mouse click at the same spot.
    Input::FeedTouch(7, TouchPhase::Began, {300, 400});
    Input::FeedMouseButton(0, true, {300, 400});
    Frame();
    EXPECT_EQ(Primary(), Flags(true, true, false));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::queuedEventCount(), 0u);  // the mouse copy was dropped, not deferred

    Frame();
    // No event came for the finger in this frame, so its phase falls back from Began to Stationary
    // while the pointer stays held.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Primary(), Flags(false, true, false));

    Input::FeedTouch(7, TouchPhase::Moved, {310, 390});
    Input::FeedMouseMove({999, 999});  // the copy again; the finger owns the pointer
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Movement since the previous position: 310 - 300 = 10 and 390 - 400 = -10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    EXPECT_EQ(Input::mousePosition(), Vector3(310, 390, 0));

    Input::FeedTouch(7, TouchPhase::Ended, {310, 390});
    Input::FeedMouseButton(0, false, {310, 390});
    Frame();
    EXPECT_EQ(Primary(), Flags(false, false, true));
    // An ended touch stays listed for this one frame, so the game can see the phase; in the next
    // frame the count is 0.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::pointerCanceled());
    Frame();
    EXPECT_EQ(Primary(), Flags(false, false, false));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, OnlyTheFirstFingerDrivesThePointer) {
    Input::FeedTouch(1, TouchPhase::Began, {10, 10});
    Frame();
    Input::FeedTouch(2, TouchPhase::Began, {50, 50});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Touches are listed in the order they began, so index 1 is the second finger, whose start
    // gives no new press on the pointer.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Primary(), Flags(false, true, false));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));
    // Lifting the second finger leaves the pointer held; lifting the first releases it.
    Input::FeedTouch(2, TouchPhase::Ended, {50, 50});
    Frame();
    EXPECT_EQ(Primary(), Flags(false, true, false));
    Input::FeedTouch(1, TouchPhase::Canceled, {10, 10});
    Frame();
    // A canceled touch releases the pointer like an ended one; pointerCanceled() is what tells the
    // two apart, so code acting on a release has to ask it.
    EXPECT_EQ(Primary(), Flags(false, false, true));
    EXPECT_TRUE(Input::pointerCanceled());
}

TEST_F(InputTest, ATapWithinOneFrameShowsBeganThenEnded) {
    Input::FeedTouch(3, TouchPhase::Began, {1, 2});
    Input::FeedTouch(3, TouchPhase::Ended, {1, 2});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // One finger has one phase per frame, so the end waits for the next frame; otherwise the game
    // would miss the start of the tap.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Primary(), Flags(false, false, true));
}

TEST_F(InputTest, KeysDownForOneFrame) {
    Input::FeedKey(KeyCode::Alpha3, true);
    Input::FeedKey(KeyCode::V, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha3));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::V));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::B));
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha3));
    // GetKey stays true for as long as the key is held, while GetKeyDown was true in the first
    // frame alone.
    EXPECT_TRUE(Input::GetKey(KeyCode::Alpha3));
    Input::FeedKey(KeyCode::Alpha3, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Alpha3));
    EXPECT_FALSE(Input::GetKey(KeyCode::Alpha3));
}

TEST_F(InputTest, WheelTurnsAddUpForOneFrame) {
    Input::FeedMouseWheel({0, 1});
    Input::FeedMouseWheel({0, 2});
    Input::FeedMouseWheel({-1, 0});
    Input::FeedMouseButton(0, true, {5, 5});
    Frame();
    // The turns are summed per axis: 1 + 2 = 3 upright and -1 sideways. The sum starts again from
    // zero in the next frame.
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{-1, 3}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the wheel holds nothing back";
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 0}));
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    // Starts at 1 and stops before Count, so neither the zero value nor the end marker needs a
    // name. A key added without a name of its own fails here.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        auto key = static_cast<KeyCode>(k);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    // Lookup ignores case, and a bare digit means the key in the number row. The name has to match
    // as a whole, so "Spacebar" finds nothing.
    EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyCodeFromName("b"), KeyCode::B);
    EXPECT_EQ(KeyCodeFromName("space"), KeyCode::Space);
    EXPECT_EQ(KeyCodeFromName("f11"), KeyCode::F11);
    EXPECT_EQ(KeyCodeFromName("Spacebar"), std::nullopt);
    EXPECT_EQ(KeyCodeFromName(""), std::nullopt);
}

TEST_F(InputTest, BadQueriesAreReportedAndAnswerNothing) {
    Log::Capture log;
    // Without any touch the answer is a placeholder, which a caller can recognise by the finger id
    // -1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_FALSE(Input::GetMouseButton(5));
    // Count is one past the last key, the smallest value out of range at the upper end.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Count));
    Input::FeedMouseButton(-1, true, {});
    Input::FeedTouch(9, TouchPhase::Moved, {1, 1});  // a finger that never touched
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // The total covers the bad queries and the bad events together, so a change in what either
    // reports shows up here.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.Count("GetTouch"), 1);
}

}  // namespace
}  // namespace rg
