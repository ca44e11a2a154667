/*
 * Checks the layer between window events and the game's input queue. InputFeed remembers which
 * buttons, keys and fingers are down, so it can drop releases without a press and let go of
 * everything at once. PointScale turns window points into drawable pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/window/InputFeed.h"
#include "platform/input/Input.h"

namespace rg {
namespace {

TEST(InputFeed, DropsAReleaseWhosePressTheGameNeverSaw) {
    InputFeed feed;
    feed.MouseButton(0, false, {5, 5});
    feed.Key(KeyCode::Escape, false);
    EXPECT_EQ(Input::queuedEventCount(), 0u);
    feed.MouseButton(0, true, {5, 5});
    feed.MouseButton(0, false, {6, 6});
    EXPECT_EQ(Input::queuedEventCount(), 2u);
}

TEST(InputFeed, FingersGetSmallIdsReusedOnceLifted) {
    InputFeed feed;
    // The window's finger numbers can be large; the game gets the lowest free ones, here 0 and 1.
    feed.FingerDown(900001, {1, 1});
    feed.FingerDown(42, {2, 2});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    feed.FingerUp(900001, {1, 1});
    Input::BeginFrame();
    // A second frame, so that the lifted touch is gone from the list before the count is checked
    // again.
    Input::BeginFrame();
    feed.FingerDown(7, {3, 3});
    feed.FingerMove(12345, {4, 4});  // never went down: ignored
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    bool reused = false;
    // Searches all touches, because the order of the list is not part of the rule.
    for (int i = 0; i < Input::touchCount(); ++i) reused |= Input::GetTouch(i).fingerId == 0;
    EXPECT_TRUE(reused);
}

TEST(InputFeed, ReleaseAllLetsGoOfEverythingHeld) {
    InputFeed feed;
    feed.MouseButton(0, true, {5, 5});
    feed.Key(KeyCode::Space, true);
    feed.FingerDown(3, {1, 1});
    Input::BeginFrame();
    ASSERT_TRUE(Input::GetMouseButton(0));
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    feed.ReleaseAll();
    Input::BeginFrame();
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);
    // ReleaseAll() has forgotten the press, so the real release that follows must not be queued a
    // second time.
    feed.MouseButton(0, false, {5, 5});  // already let go
    EXPECT_EQ(Input::queuedEventCount(), 0u);
}

TEST(PointScale, PointsBecomeDrawablePixelsFromTheLowerLeft) {
    PointScale scale;
    scale.SetSizes(400, 800, 800, 1600);  // a screen of two pixels a point
    // A point maps to its centre: (0 + 0.5) * 2 = 1 across, and 1600 - 1 = 1599 up.
    EXPECT_EQ(scale.ToPixels(0, 0), Vector2(1, 1599));
    EXPECT_EQ(scale.ToPixels(399, 799), Vector2(799, 1));
    // Fractions get no half-point shift: 0.25 * 800 = 200, and 1600 - 0.75 * 1600 = 400.
    EXPECT_EQ(scale.FromNormalized(0.25, 0.75), Vector2(200, 400));
    // A window reported as 0 x 0 while it is minimised still maps somewhere finite.
    scale.SetSizes(0, 0, 0, 0);
    // Dividing by a zero window size would give infinity or NaN, which would then spread into the
    // pointer position.
    const Vector2 p = scale.ToPixels(10, 10);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
}  // namespace rg
