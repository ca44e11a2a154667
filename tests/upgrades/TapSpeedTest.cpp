#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/BallsScene.h"
#include "upgrades/GameSpeedReward.h"
#include "upgrades/TapSpeed.h"

namespace rg::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr Vector2 kBoard{540, 500};    // empty board
constexpr Vector2 kButton{540, 1700};  // over the HUD button

// A level hub, a HUD button near the top of a 1080 x 1920 screen, and the tap speed with
// maxima {3, 6} under the variant the test picks.
class TapSpeedTest : public ::testing::Test {
protected:
    MemoryStore store;
    GameManager* gm = nullptr;
    TapSpeed* tap = nullptr;
    int fingers = 0;

    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Screen::Reset();
        EventSystem::Reset();
        PlayerPrefs::SetStore(&store);
        PlayerPrefs::DeleteAll();
        Time::SetTimeScale(1);
    }
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
        EventSystem::Reset();
        Time::SetTimeScale(1);
        GameManager::ResetProcessState();
        PlayerPrefs::SetStore(nullptr);
    }

    void Build(GameVersion version) {
        gm = BallsScene::Hub();
        GameManager::gameVersion = version;
        gm->baseCash = PlayerPrefs::GetFloat("_gold", 0);

        GameObject* canvas = GameObject::Create("HUD");
        canvas->AddComponent<Canvas>();
        GameObject* button = GameObject::Create("Upgrade button");
        button->transform()->SetParent(canvas->transform(), false);
        auto* rect = button->AddComponent<RectTransform>();
        rect->SetAnchors({0.5f, 0.9f}, {0.5f, 0.9f});
        rect->SetSizeDelta({400, 200});
        button->AddComponent<Image>();
        button->AddComponent<Button>();

        tap = GameObject::Create("TapSpeed")->AddComponent<TapSpeed>();
        tap->upgradeDB = std::make_shared<const UpgradeSO>(UpgradeSO{{10, 20}});
        tap->speedValues = {3, 6};
        Frames(1);  // the start steps
    }

    // A finger goes down at the point in this frame and up in the next (two frames).
    void Tap(Vector2 at) {
        const int finger = fingers++;
        Input::FeedTouch(finger, TouchPhase::Began, at);
        Frame();
        Input::FeedTouch(finger, TouchPhase::Ended, at);
        Frame();
    }
    static void Frame() { Engine::Get().Step(kFrame); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until the tap speed is back at rest; how many it took (capped at `limit`).
    int FramesToRest(int limit = 1000) {
        int n = 0;
        while (tap->_speed != tap->_minSpeed && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
};

TEST_F(TapSpeedTest, ATapRaisesTheSpeedAndTheSameFrameDecaysIt) {
    Build(GameVersion::Version3);
    EXPECT_EQ(tap->_maxSpeed, 3);
    EXPECT_FLOAT_EQ(tap->_clickSpeed, 1);
    EXPECT_FLOAT_EQ(tap->_downSpeed, 0.01f);
    Input::FeedTouch(0, TouchPhase::Began, kBoard);
    Frame();
    EXPECT_FLOAT_EQ(tap->_speed, 1.99f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.99f);
    Frame();  // the finger stays down: only the frame it began in counts
    EXPECT_FLOAT_EQ(tap->_speed, 1.98f);
}

TEST_F(TapSpeedTest, TapsStopAtTheMaximumAndTheSpeedSinksBackToRestFrameByFrame) {
    Build(GameVersion::Version3);
    for (int i = 0; i < 4; ++i) Tap(kBoard);
    // Each tap takes two frames of decay; the last two taps hit the cap of 3.
    EXPECT_NEAR(tap->_speed, 3 - 2 * 0.01f, 1e-4f);
    // From the top, (3 - 1) / 0.01 = 200 frames; less the two already decayed.
    EXPECT_NEAR(FramesToRest(), 198, 1);
    EXPECT_EQ(Time::timeScale(), 1) << "the frame that reaches rest writes the resting speed";
    Time::SetTimeScale(0.5f);
    Frames(5);
    EXPECT_EQ(Time::timeScale(), 0.5f) << "at rest nothing is written";
}

TEST_F(TapSpeedTest, TapsOnTheHudAndMouseClicksDoNotCount) {
    Build(GameVersion::Version3);
    Tap(kButton);
    Input::FeedMouseButton(0, true, kBoard);
    Frame();
    Input::FeedMouseButton(0, false, kBoard);
    Frame();
    EXPECT_EQ(tap->_speed, 1);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(TapSpeedTest, APausedGameNeitherTapsNorDecays) {
    Build(GameVersion::Version3);
    Tap(kBoard);
    const float speed = tap->_speed;
    Time::SetTimeScale(0);  // a pause panel
    Tap(kBoard);
    Frames(10);
    EXPECT_EQ(tap->_speed, speed);
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(TapSpeedTest, DuringTheSpeedBoostTheTimeScaleIsTwiceTheTapSpeedAndKeepsItsLastValue) {
    Build(GameVersion::Version3);
    auto* boost = GameObject::Create("x2 speed")->AddComponent<GameSpeedReward>();
    boost->RewardSpeedClick();  // no advertising service: the reward is earned at once
    ASSERT_EQ(gm->gameSpeedMulti, 2);
    Tap(kBoard);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2 * tap->_speed);
    FramesToRest();
    EXPECT_EQ(Time::timeScale(), 2);
    // 60 s of game time at scale 2: 30 s of frames. The boost ends, the scale stays.
    Frames(1801);
    ASSERT_EQ(gm->gameSpeedMulti, 1);
    EXPECT_EQ(Time::timeScale(), 2);
    Tap(kBoard);
    EXPECT_FLOAT_EQ(Time::timeScale(), tap->_speed);
}

TEST_F(TapSpeedTest, AStepRaisesTheMaximum) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetFloat("_gold", 10);
    Build(GameVersion::Version3);
    tap->Upgrade();
    EXPECT_EQ(PlayerPrefs::GetInt("_tapSpeed"), 1);
    EXPECT_EQ(tap->_maxSpeed, 6);
    EXPECT_EQ(tap->_clickSpeed, 2);
    EXPECT_FLOAT_EQ(tap->_downSpeed, 0.02f);
    EXPECT_EQ(tap->_minSpeed, 1) << "the resting speed is never recomputed";
    Tap(kBoard);  // + 2, then two frames of decay
    EXPECT_FLOAT_EQ(tap->_speed, 2.96f);
}

std::string VersionName(const ::testing::TestParamInfo<GameVersion>& info) {
    static const char* const names[] = {"Version1", "Version2", "Version3", "None"};
    return names[static_cast<int>(info.param)];
}

class TapSpeedGateTest : public TapSpeedTest, public ::testing::WithParamInterface<GameVersion> {};

TEST_P(TapSpeedGateTest, TappingNeverTouchesTheTimeScale) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetInt("_tapSpeed", 1);
    PlayerPrefs::SetFloat("_gold", 100);
    Build(GetParam());
    EXPECT_EQ(tap->level, 0) << "no stored level is read";
    EXPECT_EQ(tap->_maxSpeed, 3);
    Time::SetTimeScale(1.25f);
    Tap(kBoard);
    tap->Upgrade();
    EXPECT_EQ(tap->_speed, 1);
    EXPECT_EQ(Time::timeScale(), 1.25f);
    EXPECT_EQ(PlayerPrefs::GetInt("_tapSpeed"), 1);
    EXPECT_EQ(gm->baseCash, 100);
}

INSTANTIATE_TEST_SUITE_P(OtherVariants, TapSpeedGateTest,
                         ::testing::Values(GameVersion::Version1, GameVersion::Version2, GameVersion::None),
                         VersionName);

}  // namespace
}  // namespace rg::test
