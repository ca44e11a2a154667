/*
 * Checks that the sound, music and vibration switches keep four things in step: the stored value,
 * the effect, the background colour and the handle's place. The fixture only registers a scene
 * builder; Boot or Open runs it, so stored values and wrapped builders must be set up before that
 * call. The tests common to the three switches run once per row of a table of member pointers, and
 * the rest cover what is special to one switch or to the panel. Changes go through the same
 * Options methods each time, and the results are read back from the widgets, PlayerPrefs, the
 * listener, the music source and the game manager.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/Options.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/RectTransform.h"
#include "tests/core/GameFixture.h"

namespace rg::test {
namespace {

// Every level scene has an options panel on its HUD, drawn with its switches on: the
// backgrounds in the base colour and each handle at (30, 5) in its switch.
class OptionsTest : public GameTest {
protected:
    static inline const Color kBase{0.2f, 0.6f, 0.9f, 1};
    static constexpr Vector2 kOn{30, 5};
    static constexpr Vector2 kOff{-30, 5};

    void SetUp() override {
        GameTest::SetUp();
        // Runs for each level scene that is built, so every scene gets its own panel and widgets.
        onBuildLevel = [](int) {
            GameObject* hud = UIManager::Instance()->gameObject();
            auto* options = hud->AddComponent<Options>();
            options->togleBaseColor = kBase;
            options->optionPanel = Child(hud, "OptionPanel");
            options->optionPanel->SetActive(false);
            // The widget references are taken by reference, so the lambda fills the fields of the
            // Options component directly.
            auto makeSwitch = [&](const std::string& name, Ref<Image>& toggle, Ref<RectTransform>& handle) {
                GameObject* s = Child(options->optionPanel, name);
                toggle = s->AddComponent<Image>();
                toggle->SetColor(kBase);
                handle = Child(s, "Handle")->AddComponent<RectTransform>();
                handle->SetAnchoredPosition(kOn);
            };
            makeSwitch("Sound", options->soundToggle, options->soundHandle);
            makeSwitch("Music", options->musicToggle, options->musicHandle);
            makeSwitch("Vibration", options->vibrationToggle, options->vibrationHandle);
            options->musicSource = Child(hud, "Music")->AddComponent<AudioSource>();
            options->musicSource->loop = true;
        };
    }

    // Looked up on each call, because a pointer kept across Open would belong to the scene before.
    static Options* options() { return UIManager::Instance()->GetComponent<Options>(); }
};

// One switch as the tests see it: its key, its widgets, its effect and its action.
struct Switch {
    const char* name;
    const char* key;
    // Pointers to members name a field or method without an object, so one row serves whichever
    // Options the current scene holds.
    Ref<Image> Options::*toggle;
    Ref<RectTransform> Options::*handle;
    float (*effect)();  // 1 when the effect is on, 0 when off
    void (Options::*change)();
};

float SoundEffect() {
    return AudioListener::volume();
}
float MusicEffect() {
    // Reads 1 when on only because the fixture leaves the source at full volume; a scene with
    // quieter music needs its own expected value.
    return UIManager::Instance()->GetComponent<Options>()->musicSource->volume();
}
float VibrationEffect() {
    // The flag is inverted: a set vibrationPause means the effect is off.
    return GameManager::Instance()->vibrationPause ? 0.0f : 1.0f;
}

const Switch kSwitches[] = {
    {"Sound", "_soundVolume", &Options::soundToggle, &Options::soundHandle, SoundEffect, &Options::ChangeSound},
    {"Music", "_musicVolume", &Options::musicToggle, &Options::musicHandle, MusicEffect, &Options::ChangeMusic},
    {"Vibration", "_vibration", &Options::vibrationToggle, &Options::vibrationHandle, VibrationEffect,
     &Options::ChangeVibration},
};

class SwitchTest : public OptionsTest, public ::testing::WithParamInterface<Switch> {
protected:
    const Switch& sw() const { return GetParam(); }
    // The member pointer is fetched from the row first and then applied to the current Options;
    // the outer parentheses are needed because a call binds tighter than the ->* operator.
    Image* toggle() const { return (options()->*sw().toggle).get(); }
    RectTransform* handle() const { return (options()->*sw().handle).get(); }
    void Change() const { (options()->*sw().change)(); }
    // The switch shows, does and stores "on" (or "off").
    void ExpectState(bool on, const char* when) const {
        EXPECT_EQ(toggle()->color(), on ? kBase : options()->togleOffColor) << when;
        EXPECT_EQ(handle()->anchoredPosition(), on ? kOn : kOff) << when;
        EXPECT_EQ(sw().effect(), on ? 1.0f : 0.0f) << when;
        // The default of -1 makes a missing key fail in both states, where a default of 0 would
        // pass for "off".
        EXPECT_EQ(PlayerPrefs::GetInt(sw().key, -1), on ? 1 : 0) << when;
    }
};

TEST_P(SwitchTest, StoredOffStartsOffAndOneChangeTurnsItOn) {
    // Stored before Boot, since the scene applies the value as it starts.
    PlayerPrefs::SetInt(sw().key, 0);
    Boot(1);
    ExpectState(false, "at start");
    Change();
    ExpectState(true, "after one change");
}

TEST_P(SwitchTest, TwoChangesReturnTheSwitchToWhereItWas) {
    Boot(1);
    ExpectState(true, "at start");
    Change();
    ExpectState(false, "after one change");
    Change();
    ExpectState(true, "after two changes");
}

TEST_P(SwitchTest, AnyOtherStoredValueCountsAsOnAndTheFirstChangeTurnsItOff) {
    // ExpectState cannot check the start here, as it wants a stored 1. Starting up must leave the
    // 7 alone; only the change writes, and it writes 0.
    PlayerPrefs::SetInt(sw().key, 7);
    Boot(1);
    EXPECT_EQ(toggle()->color(), kBase);
    EXPECT_EQ(handle()->anchoredPosition(), kOn);
    EXPECT_EQ(sw().effect(), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(sw().key), 7);
    Change();
    ExpectState(false, "after one change");
}

// The tutorial's first step wipes the store after the options wrote their keys: a missing
// key is on, so the first change turns the switch off, and the look goes with it.
TEST_P(SwitchTest, AMissingKeyReadsAsOnAndTheFirstChangeTurnsItOff) {
    Boot(1);
    // Deleted after Boot, because starting up writes the key again when it is missing.
    PlayerPrefs::DeleteKey(sw().key);
    Change();
    ExpectState(false, "after one change");
    Change();
    ExpectState(true, "after two changes");
}

// A switch drawn off by the scene (or left off by an earlier look) is shown as its state.
TEST_P(SwitchTest, TheLookFollowsTheStateWhateverTheSceneDrew) {
    // The fixture's builder is copied and run first, as the widget must exist before it is
    // recoloured. White is neither the on colour nor a result of the switch, so the base colour at
    // the end shows that the start redraws it.
    auto build = onBuildLevel;
    onBuildLevel = [build, this](int level) {
        build(level);
        (options()->*sw().toggle)->SetColor(Color::white());
    };
    PlayerPrefs::SetInt(sw().key, 1);
    Boot(1);
    ExpectState(true, "at start");
}

// Each of the five parameterised tests runs for the three rows, 15 in all. The names become part
// of the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Switches, SwitchTest, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsTest, FirstRunStoresEverySwitchOnAndChangesNothingElse) {
    Boot(1);
    for (const Switch& s : kSwitches) {
        // The -1 default proves that the start wrote the key and did not merely read it as on.
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 1) << s.key;
        EXPECT_EQ((options()->*s.toggle)->color(), kBase) << s.key;
        EXPECT_EQ((options()->*s.handle)->anchoredPosition(), kOn) << s.key;
        EXPECT_EQ(s.effect(), 1.0f) << s.key;
    }
}

TEST_F(OptionsTest, VibrationFollowsTheGameManagersSwitchNotTheStoredValue) {
    Boot(1);
    // Flag and store now disagree. The change flips the flag from paused to running and stores 1;
    // flipping the stored 1 instead would have given 0 and left vibration off.
    gm()->vibrationPause = true;  // stored says on
    options()->ChangeVibration();
    EXPECT_FALSE(gm()->vibrationPause);
    EXPECT_EQ(PlayerPrefs::GetInt("_vibration"), 1);
    EXPECT_EQ(options()->vibrationToggle->color(), kBase);
    EXPECT_EQ(options()->vibrationHandle->anchoredPosition(), kOn) << "the look follows the new state";
}

// The level plays its music at half volume: music turned on again comes back at that volume.
TEST_F(OptionsTest, MusicOnRestoresTheLevelsMusicVolume) {
    auto build = onBuildLevel;
    onBuildLevel = [build](int level) {
        build(level);
        UIManager::Instance()->GetComponent<Options>()->musicSource->SetVolume(0.5f);
    };
    // Starting on, three changes give 0, 0.5, 0; starting off, they give 0.5, 0, 0.5. The second
    // case matters most: the source is already silenced at the start, so the scene's 0.5 has to be
    // remembered from before that.
    for (int stored : {1, 0}) {
        SCOPED_TRACE(stored);
        PlayerPrefs::SetInt("_musicVolume", stored);
        GameManager::ResetProcessState();
        Boot(1);
        AudioSource* music = options()->musicSource.get();
        EXPECT_EQ(music->volume(), stored ? 0.5f : 0.0f);
        for (int i = 0; i < 3; ++i) {
            options()->ChangeMusic();
            EXPECT_EQ(music->volume(), PlayerPrefs::GetInt("_musicVolume") ? 0.5f : 0.0f) << i;
        }
    }
}

TEST_F(OptionsTest, VibrationOffSilencesThePulseOfEarningsAndPayments) {
    Boot(1);
    options()->ChangeVibration();
    // Counted after the switch went off. The final count also covers turning it on again, so that
    // change must not pulse by itself: only the one UpdateGold adds to it.
    const int before = haptics.lightImpacts();
    gm()->UpdateGold(10);
    gm()->Payment(5);
    EXPECT_EQ(haptics.lightImpacts(), before);
    options()->ChangeVibration();
    gm()->UpdateGold(10);
    EXPECT_EQ(haptics.lightImpacts(), before + 1);
}

TEST_F(OptionsTest, EveryLevelSceneAppliesTheStoredSwitchesAgain) {
    Boot(1);
    options()->ChangeSound();
    options()->ChangeMusic();
    options()->ChangeVibration();
    // The listener's volume belongs to no scene. Without this reset the 0 left by ChangeSound
    // would pass the check below even if the new scene applied nothing.
    AudioListener::SetVolume(1);  // as a new process would start
    Open(2);
    ASSERT_EQ(sceneIndex(), 2);
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_EQ(options()->musicSource->volume(), 0);
    EXPECT_TRUE(gm()->vibrationPause);
    for (const Switch& s : kSwitches) {
        EXPECT_EQ((options()->*s.toggle)->color(), options()->togleOffColor) << s.key;
        EXPECT_EQ((options()->*s.handle)->anchoredPosition(), kOff) << s.key;
    }
}

TEST_F(OptionsTest, TheOpenPanelPausesTheGameAndOpensTheAdSettings) {
    Boot(1);
    options()->OpenOptions();
    EXPECT_EQ(ads.stats().settingsOpened, 1);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(options()->optionPanel->activeSelf());
    const double t = Time::time();
    // Frames still run while the panel is open, but at time scale 0 they add no game time. After
    // closing, four frames of a quarter second add exactly 1.0.
    Frames(8);
    EXPECT_EQ(Time::time(), t);
    options()->CloseOptions();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(options()->optionPanel->activeSelf());
    Frames(4);
    EXPECT_DOUBLE_EQ(Time::time(), t + 1.0);
}

}  // namespace
}  // namespace rg::test
