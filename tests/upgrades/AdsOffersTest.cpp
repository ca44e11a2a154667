/*
 * Checks the countdowns that open and close a level's free offers. The fixture stores the tutorial
 * key and sets a hook that builds an income row, a 30 s AdsUpgrade and a 0.5 s NewAdsUpgrade on
 * one object. A test adjusts the stored values first, then Boot builds the level and runs its
 * first frame. Each frame takes 0.25 s, which binary floats hold exactly, so remaining times are
 * compared without tolerance.
 */
#include <gtest/gtest.h>

#include "tests/core/GameFixture.h"
#include "upgrades/AdsUpgrade.h"
#include "upgrades/BannerAdsAndSettings.h"
#include "upgrades/Income.h"
#include "upgrades/NewAdsUpgrade.h"

namespace rg::test {
namespace {

// A timer object with two free offers: one for an affordable income row, one plain.
class AdsOffersTest : public GameTest {
protected:
    // Set by the hook each time a level is built, so they are null until Boot.
    AdsUpgrade* timer = nullptr;
    NewAdsUpgrade* inheritedTimer = nullptr;
    GameObject* plainOffer = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        PlayerPrefs::SetInt("_tutorial", 1);
        onBuildLevel = [this](int) {
            GameObject* g = GameObject::Create("Offers");
            auto* income = g->AddComponent<Income>();
            income->upgradeDB = std::make_shared<const UpgradeSO>(UpgradeSO{{100, 200}});
            income->extragoldValue = {0, 10};
            UIManager* ui = UIManager::Instance();
            ui->_inc = income;
            timer = g->AddComponent<AdsUpgrade>();
            timer->adsTime = 30;
            plainOffer = GameObject::Create("PlainOffer");
            plainOffer->SetActive(false);
            timer->freeUpgradeButtons = {plainOffer, ui->freeUpgradeIncomeButtons};
            inheritedTimer = g->AddComponent<NewAdsUpgrade>();
            inheritedTimer->adsTime = 0.5f;
        };
    }
};

TEST_F(AdsOffersTest, OffersOpenInTheFrameThatReachesTheCountdown) {
    PlayerPrefs::SetFloat("_gold", 150);  // income is affordable
    Boot(1);
    EXPECT_EQ(timer->time, 29.75f) << "the level's first frame counts";
    int frames = 0;
    // The cap of 200 frames, or 50 s, ends the loop even if the offers never open.
    while (!timer->adsStart && frames < 200) {
        Frames(1);
        ++frames;
    }
    // The first frame left 29.75 s, which is 119 frames of 0.25 s.
    EXPECT_EQ(frames, 119) << "30 s after the level started";
    EXPECT_TRUE(UIManager::Instance()->adsStart);
    EXPECT_TRUE(plainOffer->activeSelf());
    EXPECT_FALSE(hud().incomeOffer->activeSelf()) << "the refresh hides the offer of an affordable purchase";
    const float left = timer->time;
    Frames(8);
    EXPECT_EQ(timer->time, left) << "an open offer stops the countdown";

    timer->adsAgain();
    EXPECT_FALSE(UIManager::Instance()->adsStart);
    EXPECT_FALSE(timer->adsStart);
    EXPECT_FALSE(plainOffer->activeSelf());
    EXPECT_EQ(timer->time, 30);
}

TEST_F(AdsOffersTest, CountdownEndingExactlyAtZeroOpens) {
    Boot(1);  // its first frame leaves 0.25 s of 0.5 s
    EXPECT_EQ(inheritedTimer->time, 0.25f);
    EXPECT_FALSE(inheritedTimer->adsStart);
    Frames(1);
    EXPECT_EQ(inheritedTimer->time, 0);
    EXPECT_TRUE(inheritedTimer->adsStart);
    EXPECT_TRUE(UIManager::Instance()->newAdsStart);
    // Raised by the short timer alone, as the 30 s one still has 29.5 s to go.
    EXPECT_TRUE(UIManager::Instance()->adsStart) << "the shared flag";
}

TEST_F(AdsOffersTest, NoCountdownBeforeTheTutorialOrWhilePaused) {
    // SetUp stored the key, so it is removed before Boot. The 200 frames that follow make 50 s,
    // longer than either countdown.
    PlayerPrefs::DeleteKey("_tutorial");
    Boot(1);
    Frames(200);
    EXPECT_EQ(timer->time, 30);
    EXPECT_FALSE(inheritedTimer->adsStart);
    PlayerPrefs::SetInt("_tutorial", 1);
    Time::SetTimeScale(0);
    Frames(200);
    EXPECT_EQ(timer->time, 30);
    Time::SetTimeScale(1);
    // Neither wait used up any time, so four frames take the timer from 30 to 29.
    Frames(4);
    EXPECT_EQ(timer->time, 29);
}

TEST_F(AdsOffersTest, InheritedOffersCloseAndRestart) {
    Boot(1);
    Frames(2);
    ASSERT_TRUE(inheritedTimer->adsStart);
    inheritedTimer->adsAgain();
    EXPECT_FALSE(UIManager::Instance()->newAdsStart);
    EXPECT_FALSE(UIManager::Instance()->adsStart);
    EXPECT_EQ(inheritedTimer->time, 0.5f);
    Frames(1);
    EXPECT_EQ(inheritedTimer->time, 0.25f);
}

// The scene draws the offers as it likes (here all open); every level start closes them until
// their countdown ends, so a level change never opens another free step.
TEST_F(AdsOffersTest, EveryLevelStartsWithItsOffersClosed) {
    // Keeps a copy of the fixture's hook; calling onBuildLevel from inside its own replacement
    // would recurse without end.
    auto build = onBuildLevel;
    onBuildLevel = [build](int level) {
        build(level);
        UIManager* ui = UIManager::Instance();
        ui->x2IncomeButton = GameObject::Create("X2")->AddComponent<Button>();
        ui->IncomefreeButton = GameObject::Create("Free")->AddComponent<Button>();
        ui->freeUpgradeIncomeButtons->SetActive(true);
    };
    // Level 2 opens right after level 1 ended with its offers open, so a state carried over would
    // show.
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        if (level == 1)
            Boot(1);
        else
            Open(2);
        // The hook's 0.5 s would run out one frame later. Setting time changes the countdown under
        // way, adsTime the length of a restart.
        inheritedTimer->adsTime = 30;
        inheritedTimer->time = 30;
        UIManager* ui = UIManager::Instance();
        EXPECT_FALSE(ui->x2IncomeButton->interactable());
        EXPECT_FALSE(ui->IncomefreeButton->interactable());
        EXPECT_FALSE(hud().incomeOffer->activeSelf());
        // 121 frames are 30.25 s, just past the 120 that the reset timer needs.
        Frames(121);
        EXPECT_TRUE(ui->x2IncomeButton->interactable()) << "open when the countdown ends";
    }
}

TEST_F(AdsOffersTest, SettingsOpenTheServiceScreen) {
    Boot(1);
    auto* settings = GameObject::Create("Settings")->AddComponent<BannerAdsAndSettings>();
    settings->setting();
    EXPECT_EQ(ads.stats().settingsOpened, 1);
}

}  // namespace
}  // namespace rg::test
