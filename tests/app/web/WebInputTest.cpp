/*
 * Checks how browser input becomes the game's input events. Key code strings are mapped to
 * KeyCode, pointer positions are scaled and flipped into playfield pixels, and callbacks given to
 * Install may take an event before it is queued. Queued events show in Input's state after
 * Input::BeginFrame().
 */
#include <gtest/gtest.h>

#include "app/web/WebInput.h"
#include "platform/input/Input.h"

namespace rg {
namespace {

TEST(WebInput, KnowsThePagesKeyCodes) {
    // Names must match whole and in case: a bare "Digit" or "Keya" gives nothing. Numpad digits
    // share the key of the top row.
    const std::pair<const char*, std::optional<KeyCode>> cases[] = {
        {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space},    {"Digit0", KeyCode::Alpha0},
        {"Digit9", KeyCode::Alpha9}, {"Numpad3", KeyCode::Alpha3}, {"KeyA", KeyCode::A},
        {"KeyZ", KeyCode::Z},        {"F1", KeyCode::F1},          {"F12", KeyCode::F12},
        {"Enter", KeyCode::Return},  {"F13", std::nullopt},        {"Fn", std::nullopt},
        {"Keya", std::nullopt},      {"Digit", std::nullopt},      {"", std::nullopt},
    };
    for (const auto& [code, key] : cases) EXPECT_EQ(WebInput::KeyOf(code), key) << code;
}

// CSS pixels from the top left become drawable pixels from the lower left, at the screen's
// pixel ratio, and then the playfield column's own.
TEST(WebInput, PointersArriveInThePlayfieldsPixels) {
    WebInput input;
    input.SetSizes(400, 800, 800, 1600);
    input.SetPlayfieldLeft(100);
    input.Mouse(0, 150, 200, true, false);
    Input::BeginFrame();
    ASSERT_TRUE(Input::GetMouseButtonDown(0));
    // A point maps to its centre: (150 + 0.5) * 2 = 301, less the playfield's left edge at 100.
    // Downwards, 1600 - (200 + 0.5) * 2 = 1199.
    EXPECT_NEAR(Input::mousePosition().x, 301 - 100, 0.01);
    EXPECT_NEAR(Input::mousePosition().y, 1199, 0.01);
    input.Touch(7, 0, 0, true, false, false);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 1599, 0.01);
}

TEST(WebInput, AnAdvertisementOnScreenTakesThePointerAndTheKeys) {
    WebInput input;
    input.SetSizes(100, 100, 100, 100);
    int seen = 0;
    bool adShowing = true;
    // Returning true takes the event. The comma expression counts the call first and then returns
    // the flag.
    input.Install(
        "#none", [&](const WebInput::Pointer&) { return ++seen, adShowing; }, [&](KeyCode, bool) { return adShowing; });
    input.Mouse(0, 10, 10, true, false);
    EXPECT_TRUE(input.Key("Escape", true, false));
    // Still 1 after the key, because keys go to the other callback.
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Input::queuedEventCount(), 0u);
    adShowing = false;
    input.Mouse(0, 10, 10, true, false);
    input.Key("Escape", true, false);
    EXPECT_EQ(Input::queuedEventCount(), 2u);
}

}  // namespace
}  // namespace rg
