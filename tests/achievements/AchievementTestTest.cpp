/*
 * Feeds key presses to the debug component, one engine step at a time, and checks the text it
 * shows as its float passes the largest finite value. The engine and the input state are shared by
 * the whole process, so both are reset before and after each case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "achievements/AchievementTest.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace rg::test {
namespace {

// The keys pressed in each frame, and the text shown after the last one.
struct KeysCase {
    const char* name;
    // One inner list per frame; an empty outer list presses nothing, so the starting text must
    // stand.
    std::vector<std::vector<KeyCode>> frames;
    const char* shown;
};
void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

class AchievementDebugKeysTest : public ::testing::TestWithParam<KeysCase> {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
    }
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
    }
};

TEST_P(AchievementDebugKeysTest, ShowsTheLargestFloatAndWhatOverflowMakesOfIt) {
    GameObject* g = GameObject::Create("Debug");
    auto* debug = g->AddComponent<AchievementTest>();
    debug->cashText = GameObject::Create("CashText")->AddComponent<Text>();
    Engine::Get().Step(0.02f);
    EXPECT_EQ(debug->cashText->text(), "3.4028235e+38");
    for (const auto& keys : GetParam().frames) {
        for (KeyCode k : keys) Input::FeedKey(k, true);
        Engine::Get().Step(0.02f);
        // The release gets a step of its own, so a key in the next frame counts as a new press;
        // BTwice needs this.
        for (KeyCode k : keys) Input::FeedKey(k, false);
        Engine::Get().Step(0.02f);
    }
    EXPECT_EQ(debug->cashText->text(), GetParam().shown);
}

// B takes the largest float away from a value that starts at zero: once gives -3.4028235e+38,
// twice overflows to -Infinity. After V the value is Infinity, and subtracting a finite number
// leaves it there.
INSTANTIATE_TEST_SUITE_P(Cases, AchievementDebugKeysTest,
                         ::testing::Values(KeysCase{"NoKey", {}, "3.4028235e+38"},
                                           KeysCase{"V", {{KeyCode::V}}, "Infinity"},
                                           KeysCase{"BFromZero", {{KeyCode::B}}, "-3.4028235e+38"},
                                           KeysCase{"VThenB", {{KeyCode::V}, {KeyCode::B}}, "Infinity"},
                                           KeysCase{"BothInOneFrame", {{KeyCode::B, KeyCode::V}}, "Infinity"},
                                           KeysCase{"BTwice", {{KeyCode::B}, {KeyCode::B}}, "-Infinity"},
                                           KeysCase{"OtherKey", {{KeyCode::Space}}, "3.4028235e+38"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rg::test
