/*
 * Checks how the ball-speed upgrade, the timed speed boost and the offer timer act together on the
 * balls listed in the manager. A test first writes the stored level, gold and tutorial key, then
 * calls Build, which creates the hub, two balls and the three components and runs their start
 * steps. After that it calls the upgrade or boost directly, steps frames and reads the speeds
 * back. The expected speed is the value for the current level times the manager's gameSpeedMulti.
 * The last suite repeats the calls under the other game versions, where the balls must keep their
 * template speed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "balls/AddBall.h"
#include "balls/BallMovement.h"
#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/support/BallsScene.h"
#include "upgrades/BallSpeedUpgrade.h"
#include "upgrades/GameSpeedReward.h"
#include "upgrades/NewAdsUpgrade.h"

namespace rg::test {
namespace {

// A quarter second is exact in binary, so sums of frames hit 20 s and 60 s without rounding error.
constexpr float kFrame = 0.25f;

// A level hub with two live balls (template speed 1.2), the ball-speed upgrade with its offer
// timer and the speed boost on one object, under the variant the test picks.
class BallSpeedTest : public ::testing::Test {
protected:
    MemoryStore store;
    SimulatedAds ads;
    GameManager* gm = nullptr;
    BallSpeedUpgrade* upgrade = nullptr;
    NewAdsUpgrade* offers = nullptr;
    GameSpeedReward* boost = nullptr;
    Button* boostButton = nullptr;
    GameObject* ballTemplate = nullptr;

    void SetUp() override {
        Engine::Get().Reset();
        PlayerPrefs::SetStore(&store);
        PlayerPrefs::DeleteAll();
        Ads::Set(&ads);
        Time::SetTimeScale(1);
    }
    // Runs before the fixture's members are destroyed, so the static pointers to store and ads are
    // cleared while both still exist.
    void TearDown() override {
        Engine::Get().Reset();
        GameManager::ResetProcessState();
        Ads::Set(nullptr);
        PlayerPrefs::SetStore(nullptr);
    }

    // Takes the cash from the stored gold, so a test has to write its values before this call. The
    // version is set after Hub and before the upgrade exists, so the upgrade's start steps already
    // run under it.
    void Build(GameVersion version) {
        gm = BallsScene::Hub();
        GameManager::gameVersion = version;
        gm->baseCash = PlayerPrefs::GetFloat("_gold", 0);
        ballTemplate = BallsScene::BallTemplate();
        for (int i = 0; i < 2; ++i) AddLiveBall();
        boostButton = GameObject::Create("x2 speed")->AddComponent<Button>();

        // The tables and cross references are filled in within the batch, ahead of the start steps
        // run by Frames(1).
        Engine::Get().BeginBatch();
        GameObject* g = GameObject::Create("BallSpeed");
        upgrade = g->AddComponent<BallSpeedUpgrade>();
        upgrade->upgradeDB = std::make_shared<const UpgradeSO>(UpgradeSO{{10, 20, 30}});
        // Indexed by level: level 0 rolls at 1.5, level 2, the last, at 2.5.
        upgrade->ballSpeedValues = {1.5f, 2, 2.5f};
        offers = g->AddComponent<NewAdsUpgrade>();
        offers->adsTime = 20;
        boost = g->AddComponent<GameSpeedReward>();
        boost->ballSpeedUpgrade = upgrade;
        boost->rewardedSpeedButton = boostButton;
        Engine::Get().EndBatch();
        Frames(1);  // the start steps
    }

    // The ball must be listed by hand, as Speeds looks only at the manager's list. It is made with
    // rolling = false, since only its speed value matters here.
    BallMovement* AddLiveBall() {
        BallMovement* ball = BallsScene::Ball({0, 0, 0}, {1, 0, 0}, false, ballTemplate);
        gm->balls.emplace_back(ball->gameObject());
        return ball;
    }
    // Keeps the order of the list, which lets a test tell old balls from new ones. Entries are
    // used without a check, so each listed ball must be alive.
    std::vector<float> Speeds() const {
        std::vector<float> out;
        for (const Ref<GameObject>& b : gm->balls) out.push_back(b->GetComponent<BallMovement>()->ballSpeed);
        return out;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Step(kFrame);
    }
    // Changes one field of the current policy and leaves the rest as it was.
    void DeclineRewards() {
        SimulatedAds::Policy p = ads.policy();
        p.rewardsEarned = false;
        ads.SetPolicy(p);
    }
};

using SpeedList = std::vector<float>;

TEST_F(BallSpeedTest, StartLoadsTheStoredLevelAndSetsEveryBall) {
    // Stored level 1 selects the second speed, 2, which replaces the template's 1.2 on both balls.
    PlayerPrefs::SetInt("_ballSpeedUpgrade", 1);
    Build(GameVersion::Version2);
    EXPECT_EQ(upgrade->level, 1);
    EXPECT_EQ(Speeds(), (SpeedList{2, 2}));
}

TEST_F(BallSpeedTest, BoostDoublesEveryBallForSixtySecondsAndAStepDuringItKeepsTheDoubling) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetFloat("_gold", 100);
    Build(GameVersion::Version2);
    ASSERT_EQ(Speeds(), (SpeedList{1.5f, 1.5f}));
    // 80 frames make the 20 s of the offer timer; one more leaves a margin.
    Frames(81);  // 20 s: the inherited offers open
    ASSERT_TRUE(offers->adsStart);

    boost->RewardSpeedClick();
    EXPECT_EQ(gm->gameSpeedMulti, 2);
    EXPECT_EQ(Speeds(), (SpeedList{3, 3}));
    EXPECT_FALSE(boostButton->interactable());
    EXPECT_FALSE(offers->adsStart) << "the boost closes the offers and restarts their timer";
    EXPECT_EQ(offers->time, 20);

    // The step costs 10 of the 100 gold and raises the base speed from 1.5 to 2, which the running
    // boost doubles to 4.
    upgrade->Upgrade();
    EXPECT_EQ(upgrade->level, 1);
    EXPECT_EQ(gm->baseCash, 90);
    EXPECT_EQ(Speeds(), (SpeedList{4, 4}));

    Time::SetTimeScale(0);
    // 400 frames would be 100 s at normal speed, well beyond the boost's 60 s.
    Frames(400);
    EXPECT_EQ(gm->gameSpeedMulti, 2) << "a paused game does not run the boost down";
    Time::SetTimeScale(1);
    // 239 frames are 59.75 s, so the boost must still hold; the next frame completes 60 s and
    // brings the speed back to 2 x 1.
    Frames(239);
    EXPECT_EQ(Speeds(), (SpeedList{4, 4}));
    Frames(1);
    EXPECT_EQ(gm->gameSpeedMulti, 1);
    EXPECT_EQ(Speeds(), (SpeedList{2, 2}));
    EXPECT_TRUE(boostButton->interactable());
}

TEST_F(BallSpeedTest, ARefusedStepStillPushesTheSpeedToNewBalls) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetFloat("_gold", 5);  // below the price of 10
    Build(GameVersion::Version2);
    BallMovement* late = AddLiveBall();
    EXPECT_EQ(late->ballSpeed, 1.2f) << "a ball made after the push keeps its template's speed";
    // The purchase fails, as 5 gold is below the price, yet the call still sets every listed ball
    // to the level 0 speed of 1.5.
    upgrade->Upgrade();
    EXPECT_EQ(upgrade->level, 0);
    EXPECT_EQ(late->ballSpeed, 1.5f);
}

// What the player bought counts for every ball the ball upgrade makes later: a bought one and
// the replacement of a destroyed one roll at the step's speed, boost included.
TEST_F(BallSpeedTest, BallsTheBallUpgradeMakesLaterRollAtTheBoughtSpeed) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetInt("_ballSpeedUpgrade", 2);
    PlayerPrefs::SetFloat("_gold", 1000);
    Build(GameVersion::Version2);
    BallsScene::Pipe(4, Vector3{0, 3, 0}, 0.5f, {});
    AddBall* add = BallsScene::Balls({BallsScene::BallTemplate("A"), BallsScene::BallTemplate("B")},
                                     BallsScene::SpawnPoint(Vector3{-5, 5, 0}));
    // Linked before the next frame, because the start step already makes a ball that has to take
    // its speed from the upgrade.
    add->ballSpeed = upgrade;
    Frames(1);
    add->BallSpawn();
    add->BallSpawnWithoutPay(1);
    // Set directly, with no push to the balls in the list, so only the ball made next is doubled.
    gm->gameSpeedMulti = 2;
    add->BallSpawnWithoutPay(0);
    const SpeedList speeds = Speeds();
    ASSERT_EQ(speeds.size(), 6u);  // two of the test, the start-up one, a bought one, two replacements
    // Skips the two balls of Build. The start-up, the bought and the first replacement ball have
    // the level 2 speed of 2.5; the last was made under the multiplier and has 2.5 x 2 = 5.
    EXPECT_EQ(SpeedList(speeds.begin() + 2, speeds.end()), (SpeedList{2.5f, 2.5f, 2.5f, 5}));
}

TEST_F(BallSpeedTest, RewardedFreeStepRaisesTheSpeedAndRestartsTheOffers) {
    // No gold is stored, so the cash starts at 0 and the step cannot have been paid for.
    PlayerPrefs::SetInt("_tutorial", 1);
    Build(GameVersion::Version2);
    Frames(81);
    upgrade->AdsUpgrade();
    EXPECT_EQ(upgrade->level, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("_ballSpeedUpgrade"), 1);
    EXPECT_EQ(gm->baseCash, 0);
    EXPECT_EQ(Speeds(), (SpeedList{2, 2}));
    EXPECT_FALSE(offers->adsStart);

    // With the reward declined, neither the free step nor the boost may change anything, so level
    // 1 and multiplier 1 stay.
    DeclineRewards();
    upgrade->AdsUpgrade();
    boost->RewardSpeedClick();
    EXPECT_EQ(upgrade->level, 1);
    EXPECT_EQ(gm->gameSpeedMulti, 1);
    EXPECT_TRUE(boostButton->interactable());
}

TEST_F(BallSpeedTest, AtTheLastLevelNeitherActionDoesAnything) {
    PlayerPrefs::SetInt("_tutorial", 1);
    // Level 2 is the last index of the three-entry tables. The 1000 gold would cover any price, so
    // a lack of money cannot be what stops the step.
    PlayerPrefs::SetInt("_ballSpeedUpgrade", 2);
    PlayerPrefs::SetFloat("_gold", 1000);
    Build(GameVersion::Version2);
    upgrade->Upgrade();
    upgrade->AdsUpgrade();
    EXPECT_EQ(upgrade->level, 2);
    EXPECT_EQ(gm->baseCash, 1000);
    // The level is checked before an advertisement is requested, so nobody watches one for
    // nothing.
    EXPECT_EQ(ads.stats().rewardedRequested, 0);
}

// Outside Version2 the upgrade has no key, no level and no effect; the boost still blocks
// its button and closes the offers, but no ball is touched.
std::string VersionName(const ::testing::TestParamInfo<GameVersion>& info) {
    // Indexed by the enum's integer value, so the names must follow the order of GameVersion and a
    // new version needs an entry. The test framework accepts only letters, digits and underscores
    // here, and each name must be unique.
    static const char* const names[] = {"Version1", "Version2", "Version3", "None"};
    return names[static_cast<int>(info.param)];
}

// Adds only the version parameter; set-up, Build and helpers come from the fixture above.
class BallSpeedGateTest : public BallSpeedTest, public ::testing::WithParamInterface<GameVersion> {};

TEST_P(BallSpeedGateTest, UpgradeIsInert) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetInt("_ballSpeedUpgrade", 1);
    PlayerPrefs::SetFloat("_gold", 1000);
    Build(GetParam());
    // Build has already read the stored values, and the manager keeps its 1000 cash in memory. The
    // tutorial key is put back because the later calls run with the tutorial done.
    PlayerPrefs::DeleteAll();  // whatever is written from here on shows up
    PlayerPrefs::SetInt("_tutorial", 1);
    EXPECT_EQ(upgrade->level, 0);
    EXPECT_TRUE(upgrade->prefsKey.empty());
    upgrade->Upgrade();
    upgrade->AdsUpgrade();
    upgrade->UpdateBallSpeeds();
    boost->RewardSpeedClick();
    EXPECT_EQ(ads.stats().rewardedRequested, 1) << "only the boost asks for an advertisement";
    EXPECT_FALSE(boostButton->interactable());
    EXPECT_EQ(gm->gameSpeedMulti, 2);
    EXPECT_EQ(upgrade->level, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("_ballSpeedUpgrade"));
    EXPECT_EQ(gm->baseCash, 1000);
    // The multiplier is 2, yet the balls stay at the template's 1.2: neither the boost nor
    // UpdateBallSpeeds reached them.
    EXPECT_EQ(Speeds(), (SpeedList{1.2f, 1.2f}));
}

// Version2 is left out because the tests above cover it. A case is named like
// OtherVariants/BallSpeedGateTest.UpgradeIsInert/Version1.
INSTANTIATE_TEST_SUITE_P(OtherVariants, BallSpeedGateTest,
                         ::testing::Values(GameVersion::Version1, GameVersion::Version3, GameVersion::None),
                         VersionName);

}  // namespace
}  // namespace rg::test
