/*
 * Checks when the rate prompt appears and what its two answers do. The prompt counts 180 seconds
 * of game time per scene, and only while the tutorial is done, no rating is stored and the game is
 * not paused; on showing, it pauses the game itself. Later ends it for the current scene, while
 * RateUs stores the rating and hands the store page to UrlOpener. Tests set the stored values,
 * then Boot a scene and step it in quarter-second frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Invariants.h"
#include "audio/Options.h"
#include "audio/RateUsPopup.h"
#include "platform/core/Log.h"
#include "platform/core/UrlOpener.h"
#include "tests/core/GameFixture.h"

namespace rg::test {
namespace {

// Every level scene has a rate prompt (its panel hidden) and an options panel on its HUD.
class RateUsPopupTest : public GameTest {
protected:
    // Read when a scene is built, so a new address takes effect at the next Boot or Open and not
    // in the running scene.
    std::string storePage = RateUsPopup::kDefaultStorePage;

    void SetUp() override {
        GameTest::SetUp();
        onBuildLevel = [this](int) {
            GameObject* hud = UIManager::Instance()->gameObject();
            auto* popup = hud->AddComponent<RateUsPopup>();
            popup->rateUsPanel = Child(hud, "RateUsPanel");
            popup->rateUsPanel->SetActive(false);
            popup->storePage = storePage;
            auto* options = hud->AddComponent<Options>();
            options->optionPanel = Child(hud, "OptionPanel");
            options->optionPanel->SetActive(false);
        };
    }

    static RateUsPopup* popup() { return UIManager::Instance()->GetComponent<RateUsPopup>(); }
    static bool shown() { return popup()->rateUsPanel->activeSelf(); }
    // Plays that many seconds of game time in quarter-second frames.
    static void Play(double seconds) { Frames(static_cast<int>(seconds * 4 + 0.5)); }
    // Plays until the prompt shows; the game seconds it took, or -1 within the limit.
    static double SecondsUntilShown(double limit = 1000) {
        // The clock stops once the prompt pauses the game, so the difference is the time at which
        // it appeared. A prompt that is already open gives 0, which is why callers assert more
        // than 0.
        const double start = Time::time();
        for (int i = 0; i < limit * 4 && !shown(); ++i) Frames(1);
        return shown() ? Time::time() - start : -1;
    }
};

TEST_F(RateUsPopupTest, CountsOnlyAfterTheTutorialAndShowsAfterThreeMinutesPaused) {
    Boot(1);
    // More than three times the countdown, yet the timer has not moved from 180.
    Play(600);
    EXPECT_FALSE(shown());
    EXPECT_EQ(popup()->timer, 180);
    PlayerPrefs::SetInt("_tutorial", 1);  // the tutorial ends
    // 179.75 seconds are 719 frames and the next 0.25 is one more, so the prompt must appear on
    // exactly the 720th frame after the tutorial ends.
    Play(179.75);
    EXPECT_FALSE(shown());
    EXPECT_EQ(Time::timeScale(), 1);
    Play(0.25);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(popup()->isOpen);
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(RateUsPopupTest, TheOpenOptionsPanelStopsTheCountdown) {
    PlayerPrefs::SetInt("_tutorial", 1);
    Boot(1);
    Play(100);
    const float left = popup()->timer;
    Options* options = UIManager::Instance()->GetComponent<Options>();
    options->OpenOptions();
    // These 2000 frames pass no game time, as the open panel holds the time scale at 0.
    Play(500);
    EXPECT_EQ(popup()->timer, left);
    EXPECT_FALSE(shown());
    options->CloseOptions();
    EXPECT_NEAR(SecondsUntilShown(), left, 0.25);
}

TEST_F(RateUsPopupTest, LaterClosesItUntilTheNextSceneCountsAgain) {
    PlayerPrefs::SetInt("_tutorial", 1);
    Boot(1);
    ASSERT_GT(SecondsUntilShown(), 0);
    popup()->Later();
    EXPECT_FALSE(shown());
    EXPECT_EQ(Time::timeScale(), 1);
    // Over five countdowns long, so a timer that merely started again would show the prompt here.
    Play(1000);
    EXPECT_FALSE(shown());
    // Later stores nothing, which is what lets the next scene ask again.
    EXPECT_FALSE(PlayerPrefs::HasKey("_rateUs"));

    Open(2);
    ASSERT_EQ(sceneIndex(), 2);
    EXPECT_FALSE(popup()->isOpen);
    EXPECT_NEAR(SecondsUntilShown(), 180, 0.75);  // the scene's first frames count too
}

TEST_F(RateUsPopupTest, RatingOpensTheStorePageAndEndsThePromptsForGood) {
    PlayerPrefs::SetInt("_tutorial", 1);
    Boot(1);
    ASSERT_GT(SecondsUntilShown(), 0);
    popup()->RateUs();
    EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{RateUsPopup::kDefaultStorePage});
    EXPECT_EQ(PlayerPrefs::GetInt("_rateUs"), 1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(Time::timeScale(), 1);

    // Tries another level and then the first again, since each scene builds a new prompt that must
    // find the stored rating.
    for (int level : {2, 1}) {
        Open(level);
        ASSERT_EQ(sceneIndex(), level);
        EXPECT_EQ(popup()->timer, 180);  // counted in full, though it never runs
        EXPECT_EQ(SecondsUntilShown(400), -1) << level;
    }
}

TEST_F(RateUsPopupTest, ARatingWipedWhileTheSceneRunsStillWaitsAFullCountdown) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetInt("_rateUs", 1);
    Boot(1);
    // If these ten seconds counted while the rating was stored, the prompt would come after about
    // 170 seconds instead of 180.
    Play(10);
    PlayerPrefs::DeleteKey("_rateUs");  // as the restart after the last level does
    Frames(1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_NEAR(SecondsUntilShown(), 180, 0.25);
}

// Buying the level after the last one, rated or not: level 1 opens running, with no panel.
TEST_F(RateUsPopupTest, TheRestartAfterTheLastLevelOpensLevelOneRunning) {
    for (bool rated : {true, false}) {
        SCOPED_TRACE(rated ? "rated" : "not rated");
        // Clears what the pass before stored, so that the unrated pass does not inherit a rating.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("_tutorial", 1);
        if (rated) PlayerPrefs::SetInt("_rateUs", 1);
        PlayerPrefs::SetInt("_unlockedLevel", kLevels);
        PlayerPrefs::SetFloat("_gold", 1000);
        GameManager::ResetProcessState();
        Boot(kLevels);
        Play(170);  // unrated, the prompt is 10 s away
        // The last level is unlocked and there is gold to pay, so buying the next one leads back
        // to level 1.
        gm()->NextLevel();
        Frames(2);
        ASSERT_EQ(sceneIndex(), 1);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(shown());
        EXPECT_EQ(Invariants::Broken(), std::vector<std::string>{});
        // The same wait is expected in both passes: the rated one shows that the restart wiped the
        // rating, and the unrated one that the 10 seconds left over were not carried along.
        EXPECT_NEAR(SecondsUntilShown(), 180, 0.5);
    }
}

TEST_F(RateUsPopupTest, StorePageAddressOtherThanTheWebIsRefused) {
    Boot(1);
    for (const std::string& address :
         {std::string("market://details?id=rollgold"), std::string("javascript:x()"), std::string("")}) {
        storePage = address;
        // Made before Open to catch the message logged as the scene starts, and anew in each pass
        // so that both counts begin at zero.
        Log::Capture log;
        // Starts each pass unrated, whatever the RateUs call of the pass before stored.
        PlayerPrefs::DeleteKey("_rateUs");
        Open(1);  // the scene again, with this address
        EXPECT_EQ(log.Count("not an http or https address"), 1) << address;
        popup()->RateUs();
        EXPECT_EQ(log.Count("refused"), 1) << address;
        EXPECT_TRUE(UrlOpener::opened().empty()) << address;
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

TEST_F(RateUsPopupTest, AnOpenerPluggedInByTheWindowGetsThePage) {
    std::vector<std::string> opened;
    // The plugged-in function receives the address whole, query included, and its true reports the
    // page as opened.
    UrlOpener::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    storePage = "https://store.example/rollgold?ref=prompt";
    Boot(1);
    popup()->RateUs();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/rollgold?ref=prompt"});
}

}  // namespace
}  // namespace rg::test
