#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "tests/core/GameFixture.h"
#include "upgrades/NewAdsUpgrade.h"
#include "upgrades/OfflineProgressUpgrade.h"

namespace rg::test {
namespace {

// Fixed moment the absences are counted from, so results do not depend on the real clock.
const DateTime kQuit = *DateTime::FromParts(2026, 3, 10, 8, 0, 0);

// Every level scene carries the offline earnings (rates 100, 150, 200 gold an hour) with
// its hidden panel and the inherited offer timer.
class OfflineTest : public GameTest {
protected:
    OfflineProgressUpgrade* offline = nullptr;
    NewAdsUpgrade* offers = nullptr;
    GameObject* panel = nullptr;
    Text* prizeText = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        // Has to be in place before Boot builds the level. It runs again for later scenes and
        // points the members at the new objects, so a pointer copied before a Restart or Open is
        // stale.
        onBuildLevel = [this](int) {
            panel = GameObject::Create("OfflinePanel");
            prizeText = Child(panel, "Prize")->AddComponent<Text>();
            panel->SetActive(false);
            GameObject* g = GameObject::Create("Offline");
            offline = g->AddComponent<OfflineProgressUpgrade>();
            // Entry n is the price of leaving level n: 50 for the first step, 100 for the second.
            // Level 2 is the last, so 150 is not charged.
            offline->upgradeDB = std::make_shared<const UpgradeSO>(UpgradeSO{{50, 100, 150}});
            offline->progressVal = {100, 150, 200};
            offline->offlinePanel = panel;
            offline->goldText = prizeText;
            offers = g->AddComponent<NewAdsUpgrade>();
            offers->adsTime = 20;
        };
    }
    void TearDown() override {
        // The override would otherwise still rule the clock in the next test.
        DateTime::SetNowOverride(std::nullopt);
        Application::Reset();
        GameTest::TearDown();
    }

    // The game was quit at kQuit and starts again `secondsAway` later.
    void StartAfter(std::int64_t secondsAway, int offlineLevel = 0) {
        PlayerPrefs::SetInt("_tutorial", 1);
        PlayerPrefs::SetString("LAST_LOGIN", kQuit.ToString());
        PlayerPrefs::SetInt("_offlineProgress", offlineLevel);
        DateTime::SetNowOverride(kQuit.AddSeconds(secondsAway));
        Boot(1);
    }
    // A new process on the same store, as after the player closed the game.
    void Restart() {
        GameManager::ResetProcessState();
        Time::SetTimeScale(1);
        Boot(1);
    }
};

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;

struct Absence {
    const char* name;
    std::int64_t seconds;
    int level;
    double prize;      // 0: no panel
    const char* text;  // the gold that collecting credits, in the HUD's money format
    double paid;
};

class OfflineAbsenceTest : public OfflineTest, public ::testing::WithParamInterface<Absence> {};

TEST_P(OfflineAbsenceTest, WholeHoursAwayTimesTheRateOfTheLevel) {
    const Absence& a = GetParam();
    StartAfter(a.seconds, a.level);
    EXPECT_EQ(offline->prizeVal, a.prize);
    if (a.prize > 0) {
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(prizeText->text(), a.text);
        EXPECT_EQ(Time::timeScale(), 0) << "the game waits for the prize to be collected";
        offline->Collect();
        EXPECT_DOUBLE_EQ(gm()->baseCash, a.paid) << "the panel shows what collecting pays";
    } else {
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Absences, OfflineAbsenceTest,
    ::testing::Values(Absence{"FiftyNineMinutes", 59 * kMinute, 0, 0, "", 0},
                      Absence{"OneHourExactly", kHour, 0, 100, "$300", 300},
                      Absence{"ThreeHoursFiftyNine", 3 * kHour + 59 * kMinute, 0, 300, "$900", 900},
                      Absence{"AtLevelTwo", 3 * kHour, 2, 600, "$1.8K", 1800},
                      Absence{"ClockSetBack", -2 * kHour, 0, 0, "", 0},
                      Absence{"AThousandDaysHasNoCap", 1000 * 24 * kHour, 0, 2400000, "$7.2M", 7200000}),
    [](const auto& info) { return std::string(info.param.name); });

// A start on level 2 opens scene 1 first, which only hands over to level 2: the prize is
// worked out and offered by level 2 alone. Each scene writes its prize into a text of its own
// that outlives the scenes.
TEST_F(OfflineTest, OnlyThePlayedSceneOffersThePrizeOnce) {
    std::map<int, Text*> prizeOf;
    for (int level : {1, 2}) prizeOf[level] = GameObject::CreateTemplate("Prize")->AddComponent<Text>();
    auto build = onBuildLevel;
    onBuildLevel = [&](int level) {
        build(level);
        if (prizeOf.count(level)) offline->goldText = prizeOf[level];
    };
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetString("LAST_LOGIN", kQuit.ToString());
    DateTime::SetNowOverride(kQuit.AddSeconds(3 * kHour));
    Boot(2);
    EXPECT_EQ(prizeOf[1]->text(), "") << "the scene that hands over checks nothing";
    EXPECT_NE(prizeOf[2]->text(), "");
    EXPECT_EQ(offline->prizeVal, 300);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    offline->Collect();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_DOUBLE_EQ(gm()->baseCash, 900);
}

// A quit time without the tutorial flag is a store out of step (the tutorial wipes it at its
// start): nothing is offered and the game runs.
TEST_F(OfflineTest, AQuitTimeWithoutTheTutorialOffersNothing) {
    PlayerPrefs::SetString("LAST_LOGIN", kQuit.ToString());
    DateTime::SetNowOverride(kQuit.AddSeconds(3 * kHour));
    Boot(2);
    EXPECT_EQ(sceneIndex(), 2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(offline->prizeVal, 0);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(OfflineTest, CollectAndDoubleCollectPayThroughTheEarningScaling) {
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "AdsCollect" : "Collect");
        PlayerPrefs::DeleteAll();
        GameManager::ResetProcessState();
        StartAfter(3 * kHour);
        gm()->extraGold = 10;
        if (doubled)
            offline->AdsCollect();
        else
            offline->Collect();
        // (10 + 100) x 300 / 100 x 3 = 990 gold; twice the prize for the double.
        const double gold = doubled ? 1980 : 990;
        EXPECT_DOUBLE_EQ(gm()->baseCash, gold);
        EXPECT_DOUBLE_EQ(PlayerPrefs::GetFloat("_gold"), gold);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(PlayerPrefs::GetString("LAST_LOGIN"), kQuit.AddSeconds(3 * kHour).ToString())
            << "the collected absence ends now";
    }
}

// How the game ended after a start that offered 3 hours (300 gold), and what the next start,
// half an hour later, offers.
struct Ending {
    const char* name;
    bool collected;
    bool quitHooks;  // false: the process was killed
    double nextPrize;
};

class OfflineEndingTest : public OfflineTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(OfflineEndingTest, ACollectedAbsenceIsPaidOnceAndAnUncollectedOneIsKept) {
    const Ending& e = GetParam();
    StartAfter(3 * kHour);
    ASSERT_TRUE(panel->activeSelf());
    if (e.collected) offline->Collect();
    const double gold = gm()->baseCash;
    DateTime::SetNowOverride(kQuit.AddSeconds(3 * kHour + 10 * kMinute));
    if (e.quitHooks) Application::RunQuitHooks();
    Application::Reset();
    DateTime::SetNowOverride(kQuit.AddSeconds(3 * kHour + 40 * kMinute));
    Restart();
    EXPECT_EQ(offline->prizeVal, e.nextPrize);
    EXPECT_EQ(panel->activeSelf(), e.nextPrize > 0);
    EXPECT_DOUBLE_EQ(gm()->baseCash, gold);
}

INSTANTIATE_TEST_SUITE_P(Endings, OfflineEndingTest,
                         ::testing::Values(Ending{"CollectedThenKilled", true, false, 0},
                                           Ending{"CollectedThenQuit", true, true, 0},
                                           Ending{"QuitWithThePanelOpen", false, true, 300},
                                           Ending{"KilledWithThePanelOpen", false, false, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflineTest, TheQuitTimeIsStoredOnlyOnceTheTutorialIsDone) {
    DateTime::SetNowOverride(kQuit);
    Boot(1);
    Application::RunQuitHooks();
    EXPECT_FALSE(PlayerPrefs::HasKey("LAST_LOGIN")) << "no time stamp before the tutorial";
    DateTime::SetNowOverride(kQuit.AddSeconds(10 * kHour));
    Restart();
    EXPECT_FALSE(panel->activeSelf()) << "first start after install";

    PlayerPrefs::SetInt("_tutorial", 1);
    Open(2);  // the quit hook of the level left behind is gone with its scene
    DateTime::SetNowOverride(kQuit);
    Application::RunQuitHooks();
    // The literal pins the stored format, which the next start has to read back.
    EXPECT_EQ(PlayerPrefs::GetString("LAST_LOGIN"), "2026-03-10 08:00:00");

    Application::Reset();
    DateTime::SetNowOverride(kQuit.AddSeconds(5 * kHour + 30 * kMinute));
    Restart();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(offline->prizeVal, 500);
}

// A tab hidden and shown again: the hide stores the time as a quit does, and the return
// checks the absence as a start does.
TEST_F(OfflineTest, AReturnFromTheBackgroundPaysTheTimeAwayOnce) {
    StartAfter(30 * kMinute);
    ASSERT_FALSE(panel->activeSelf());
    auto hideAndShow = [](std::int64_t hiddenAt, std::int64_t shownAt) {
        DateTime::SetNowOverride(kQuit.AddSeconds(hiddenAt));
        Application::RunBackgroundHooks();
        DateTime::SetNowOverride(kQuit.AddSeconds(shownAt));
        Application::RunResumeHooks();
    };
    hideAndShow(kHour, kHour + 50 * kMinute);
    EXPECT_FALSE(panel->activeSelf()) << "under an hour away";
    EXPECT_EQ(offline->prizeVal, 0);
    hideAndShow(2 * kHour, 4 * kHour + 10 * kMinute);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(offline->prizeVal, 200);
    EXPECT_EQ(prizeText->text(), "$600");
    EXPECT_EQ(Time::timeScale(), 0) << "the game waits for the prize to be collected";
    // Hidden again with the panel open: the absence runs on from the first hide.
    hideAndShow(4 * kHour + 20 * kMinute, 5 * kHour);
    EXPECT_EQ(offline->prizeVal, 300);
    offline->Collect();
    EXPECT_DOUBLE_EQ(gm()->baseCash, 900);
    hideAndShow(5 * kHour + 10 * kMinute, 5 * kHour + 20 * kMinute);
    EXPECT_FALSE(panel->activeSelf()) << "a paid absence is not offered again";
    EXPECT_DOUBLE_EQ(gm()->baseCash, 900);
}

TEST_F(OfflineTest, AStoredTextThatIsNoDateGrantsNothing) {
    for (const char* text : {"", "yesterday", "2026-02-30 10:00:00", "3/10/2026 8:00:00 AM"}) {
        SCOPED_TRACE(text);
        GameManager::ResetProcessState();
        PlayerPrefs::SetInt("_tutorial", 1);
        PlayerPrefs::SetString("LAST_LOGIN", text);
        DateTime::SetNowOverride(kQuit.AddSeconds(48 * kHour));
        GameManager::MarkSetUpDone();  // one level scene, one start step
        Log::Capture log;
        Boot(1);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(offline->prizeVal, 0);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(log.Count("is not a date and time"), 1);
    }
}

TEST_F(OfflineTest, PaidStepNeedsThePriceAndTheLastLevelIsKept) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetFloat("_gold", 49);
    Boot(1);
    offline->Upgrade();
    EXPECT_EQ(offline->level, 0);
    gm()->baseCash = 50;
    offline->Upgrade();
    EXPECT_EQ(offline->level, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("_offlineProgress"), 1);
    EXPECT_EQ(gm()->baseCash, 0);

    // 1000 gold covers any price in the table, so the refusal comes from the level. The request
    // count of 0 shows that no ad is asked for when there is no step to grant.
    offline->level = 2;
    gm()->baseCash = 1000;
    offline->Upgrade();
    offline->AdsUpgrade();
    EXPECT_EQ(offline->level, 2);
    EXPECT_EQ(gm()->baseCash, 1000);
    EXPECT_EQ(ads.stats().rewardedRequested, 0);
}

TEST_F(OfflineTest, RewardedFreeStepNeedsNoGoldAndRestartsTheOffers) {
    PlayerPrefs::SetInt("_tutorial", 1);
    Boot(1);
    Frames(81);  // 20 s: the inherited offers open
    ASSERT_TRUE(offers->adsStart);
    SimulatedAds::Policy p = ads.policy();
    // An ad that earns no reward changes nothing: the level stays 0 and the offer stays open.
    p.rewardsEarned = false;
    ads.SetPolicy(p);
    offline->AdsUpgrade();
    EXPECT_EQ(offline->level, 0);
    EXPECT_TRUE(offers->adsStart);

    p.rewardsEarned = true;
    ads.SetPolicy(p);
    offline->AdsUpgrade();
    EXPECT_EQ(offline->level, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("_offlineProgress"), 1);
    EXPECT_FALSE(offers->adsStart);
    EXPECT_EQ(offers->time, 20);
}

}  // namespace
}  // namespace rg::test
