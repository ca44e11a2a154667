/*
 * Checks two upgrades that raise the gold earned: one stored per game level, one shared by every
 * level. Each fixture installs a level builder in SetUp; a test writes the stored state, boots a
 * level, calls the upgrade and reads back the gold, the HUD and the store. Stored levels must be
 * written before the boot or opening that is meant to pick them up. Both upgrades feed the same
 * extraGold on the game manager, so the later tests put them in one level and check that the
 * bonuses add up. Timed steps count frames of a quarter second, so 240 frames are 60 s.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Button.h"
#include "tests/core/GameFixture.h"
#include "upgrades/AdsUpgrade.h"
#include "upgrades/Income.h"
#include "upgrades/InheritIncomeUpgrade.h"
#include "upgrades/NewAdsUpgrade.h"

namespace rg::test {
namespace {

const Color kGreen{0, 1, 0, 1};
// The prize text has this colour while the boost runs and turns back to green when it ends.
const Color kYellow{1, 0.92156863f, 0.015686275f, 1};

class IncomeTest : public GameTest {
protected:
    Income* income = nullptr;
    AdsUpgrade* offers = nullptr;

    // The income upgrade of the level, wired into the HUD as a level scene does.
    void SetUp() override {
        GameTest::SetUp();
        // Runs for every level that is built, so the pointers, including the one the HUD holds,
        // move to the new scene's components. A pointer copied before an Open would refer to the
        // scene left behind.
        onBuildLevel = [this](int) {
            GameObject* g = GameObject::Create("Income");
            income = g->AddComponent<Income>();
            // Prices and bonuses share the upgrade level as index: at level 0 the next step costs
            // 100 and the bonus is 0, at level 1 they are 250 and 10. Index 2 is the last level,
            // where the HUD shows "Max" instead of 600.
            income->upgradeDB = std::make_shared<const UpgradeSO>(UpgradeSO{{100, 250, 600}});
            income->extragoldValue = {0, 10, 25};
            offers = g->AddComponent<AdsUpgrade>();
            offers->adsTime = 30;
            UIManager::Instance()->_inc = income;
        };
    }
    int interstitials() const { return ads.stats().interstitialsRequested; }
    int rewarded() const { return ads.stats().rewardedRequested; }
    void DeclineRewards() {
        // Works on a copy of the current policy, so the other settings stay as they are.
        SimulatedAds::Policy p = ads.policy();
        p.rewardsEarned = false;
        ads.SetPolicy(p);
    }
};

TEST_F(IncomeTest, StartAppliesTheStoredLevelOfThisGameLevel) {
    // The two game levels hold different upgrade levels, so reading the wrong key would give a
    // bonus of 25 instead of 10.
    PlayerPrefs::SetInt("2_income", 1);
    PlayerPrefs::SetInt("3_income", 2);
    Boot(2);
    EXPECT_EQ(income->level, 1);
    EXPECT_EQ(gm()->extraGold, 10);
    EXPECT_EQ(hud().income->text(), "$250");
}

TEST_F(IncomeTest, PurchaseFollowsTheInterstitial) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetFloat("_gold", 300);
    Boot(2);
    // No frame runs between this call and the checks: the simulated interstitial and the purchase
    // are both complete when Upgrade returns. The price of 100 leaves 200 of the 300 gold.
    income->Upgrade();
    EXPECT_EQ(interstitials(), 1);
    EXPECT_EQ(income->level, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("2_income"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("3_income"));
    EXPECT_EQ(gm()->baseCash, 200);
    EXPECT_EQ(gm()->extraGold, 10);
    EXPECT_EQ(hud().income->text(), "$250");
    EXPECT_FALSE(hud().incomeButton->interactable()) << "200 gold does not cover 250";
    gm()->UpdateGold(10);  // 30 more at 10 % bonus: 33
    EXPECT_DOUBLE_EQ(gm()->baseCash, 233);
}

TEST_F(IncomeTest, PaidPurchaseClearsAnArmedFreeStep) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetFloat("_gold", 300);
    Boot(1);
    // Armed by hand, without a rewarded advertisement. The paid path must still charge the 100
    // gold, which leaves 200.
    income->freeUpgrade = true;
    income->Upgrade();
    EXPECT_EQ(gm()->baseCash, 200);
}

TEST_F(IncomeTest, BeforeTheTutorialNoAdvertisementAndNoChange) {
    // Enough gold for the first step, so it is the absent tutorial flag that blocks the purchase
    // and not the price.
    PlayerPrefs::SetFloat("_gold", 1000);
    Boot(1);
    income->Upgrade();
    EXPECT_EQ(interstitials(), 0);
    EXPECT_EQ(income->level, 0);
    EXPECT_EQ(gm()->baseCash, 1000);
}

TEST_F(IncomeTest, AtTheLastLevelNeitherActionShowsAnAdvertisement) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetInt("1_income", 2);
    PlayerPrefs::SetFloat("_gold", 1000);
    Boot(1);
    income->Upgrade();
    income->ADSUpgrade();
    EXPECT_EQ(interstitials(), 0);
    EXPECT_EQ(rewarded(), 0);
    EXPECT_EQ(gm()->extraGold, 25);
    EXPECT_EQ(hud().income->text(), "Max");
}

TEST_F(IncomeTest, RewardedStepIsFreeAndClosesTheOffers) {
    PlayerPrefs::SetInt("_tutorial", 1);
    Boot(1);
    // 121 frames of 0.25 s make 30.25 s, just beyond the offer time of 30.
    Frames(121);  // past 30 s: the offers open
    ASSERT_TRUE(offers->adsStart);
    ASSERT_TRUE(UIManager::Instance()->adsStart);
    EXPECT_TRUE(hud().incomeOffer->activeSelf()) << "0 gold: the offer stays";
    income->ADSUpgrade();
    EXPECT_EQ(rewarded(), 1);
    EXPECT_EQ(income->level, 1);
    EXPECT_EQ(gm()->extraGold, 10);
    EXPECT_FALSE(income->freeUpgrade);
    EXPECT_FALSE(offers->adsStart);
    EXPECT_EQ(offers->time, 30);
    EXPECT_FALSE(UIManager::Instance()->adsStart);
}

TEST_F(IncomeTest, DeclinedRewardChangesNothing) {
    PlayerPrefs::SetInt("_tutorial", 1);
    Boot(1);
    Frames(121);
    // Set after the offers have opened, so that the last check can tell a declined reward from an
    // earned one, which would close them.
    DeclineRewards();
    income->ADSUpgrade();
    EXPECT_EQ(income->level, 0);
    EXPECT_FALSE(income->freeUpgrade);
    EXPECT_TRUE(offers->adsStart) << "the offers stay open";
}

TEST_F(IncomeTest, ShortBonusTableIsReportedNotRead) {
    PlayerPrefs::SetInt("2_income", 2);
    Boot(1);
    // The init capture copies the present builder before the assignment replaces it, so the
    // wrapper calls the original and not itself. Cutting the table after build() still takes
    // effect, because the bonus is looked up after the builder has returned.
    onBuildLevel = [this, build = onBuildLevel](int level) {
        build(level);
        income->extragoldValue = {0};
    };
    // Starts after the boot so that it counts the messages of opening level 2 alone, where the
    // stored upgrade level 2 lies beyond a table of one entry.
    Log::Capture log;
    Open(2);
    EXPECT_EQ(log.Count("Income: no bonus for upgrade level 2"), 1);
    EXPECT_EQ(gm()->extraGold, 0);
}

// The inherited upgrade keeps its level under a single key without a game level number, and adds a
// timed boost that doubles its bonus.
class InheritIncomeTest : public GameTest {
protected:
    InheritIncomeUpgrade* inherit = nullptr;
    NewAdsUpgrade* offers = nullptr;
    Button* boostButton = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        onBuildLevel = [this](int) {
            GameObject* g = GameObject::Create("InheritIncome");
            inherit = g->AddComponent<InheritIncomeUpgrade>();
            inherit->upgradeDB = std::make_shared<const UpgradeSO>(UpgradeSO{{10, 20, 30, 40, 50}});
            inherit->extragoldValue = {0, 10, 20, 30, 40};
            offers = g->AddComponent<NewAdsUpgrade>();
            offers->adsTime = 20;
            boostButton = GameObject::Create("x2")->AddComponent<Button>();
            inherit->rewardedIncomeButton = boostButton;
        };
    }
};

TEST_F(InheritIncomeTest, BoostDoublesTheBonusForSixtySecondsOfGameTime) {
    PlayerPrefs::SetInt("_tutorial", 1);
    // Level 2 gives 20, doubled to 40. The step to level 3 costs 30 gold and gives 30, doubled to
    // 60, and the end of the boost leaves 30.
    PlayerPrefs::SetInt("_inheritIncome", 2);
    PlayerPrefs::SetFloat("_gold", 1000);
    Boot(1);
    EXPECT_EQ(gm()->extraGold, 20);
    inherit->RewardedIncomeClick();
    EXPECT_EQ(gm()->extraGold, 40);
    EXPECT_EQ(gm()->prizeCanvasTextColor, kYellow);
    EXPECT_FALSE(boostButton->interactable());
    EXPECT_EQ(offers->time, 20) << "the boost restarts the offer countdown";
    inherit->Upgrade();
    EXPECT_EQ(inherit->level, 3);
    EXPECT_EQ(gm()->extraGold, 60) << "a step during the boost keeps the doubling";

    Time::SetTimeScale(0);
    // 400 frames would be 100 s, well over the boost's length, but at time scale 0 no game time
    // passes. All 60 s are still left afterwards: 239 frames make 59.75 s and one more ends the
    // boost.
    Frames(400);
    EXPECT_EQ(gm()->extraGold, 60) << "a paused game does not run the boost down";
    Time::SetTimeScale(1);
    Frames(239);
    EXPECT_EQ(gm()->extraGold, 60);
    Frames(1);
    EXPECT_EQ(gm()->extraGold, 30);
    EXPECT_EQ(inherit->extraGoldMulti, 1);
    EXPECT_EQ(gm()->prizeCanvasTextColor, kGreen);
    EXPECT_TRUE(boostButton->interactable());
}

TEST_F(InheritIncomeTest, DeclinedBoostOrFreeStepChangesNothing) {
    PlayerPrefs::SetInt("_tutorial", 1);
    Boot(1);
    // One policy declines both rewarded actions below, the boost and the free step.
    SimulatedAds::Policy p = ads.policy();
    p.rewardsEarned = false;
    ads.SetPolicy(p);
    inherit->RewardedIncomeClick();
    inherit->AdsUpgrade();
    EXPECT_EQ(gm()->extraGold, 0);
    EXPECT_EQ(inherit->level, 0);
    EXPECT_TRUE(boostButton->interactable());
}

TEST_F(InheritIncomeTest, RewardedFreeStepRestartsTheOfferTimer) {
    PlayerPrefs::SetInt("_tutorial", 1);
    Boot(1);
    Frames(81);  // 20 s: the inherited offers open
    ASSERT_TRUE(UIManager::Instance()->newAdsStart);
    inherit->AdsUpgrade();
    EXPECT_EQ(inherit->level, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("_inheritIncome"), 1);
    EXPECT_EQ(gm()->extraGold, 10);
    EXPECT_EQ(gm()->baseCash, 0);
    EXPECT_FALSE(UIManager::Instance()->newAdsStart);
    EXPECT_FALSE(offers->adsStart);
}

// Both income upgrades on one level, as the level scenes carry them, built in either order.
class IncomeBonusTest : public GameTest {
protected:
    Income* income = nullptr;
    InheritIncomeUpgrade* inherit = nullptr;
    // Read each time a level is built, so it has to be set before Boot.
    bool inheritFirst = false;

    // The builder and Expected() share these tables, so a changed bonus reaches the components and
    // the expected gold together.
    static constexpr double kIncome[] = {0, 10, 25};
    static constexpr double kInherit[] = {0, 10, 20, 30, 40};

    void SetUp() override {
        GameTest::SetUp();
        onBuildLevel = [this](int) {
            auto addIncome = [this] {
                GameObject* g = GameObject::Create("Income");
                income = g->AddComponent<Income>();
                income->upgradeDB = std::make_shared<const UpgradeSO>(UpgradeSO{{100, 250, 600}});
                income->extragoldValue.assign(std::begin(kIncome), std::end(kIncome));
                g->AddComponent<AdsUpgrade>()->adsTime = 30;
                UIManager::Instance()->_inc = income;
            };
            auto addInherit = [this] {
                GameObject* g = GameObject::Create("InheritIncome");
                inherit = g->AddComponent<InheritIncomeUpgrade>();
                inherit->upgradeDB = std::make_shared<const UpgradeSO>(UpgradeSO{{10, 20, 30, 40, 50}});
                inherit->extragoldValue.assign(std::begin(kInherit), std::end(kInherit));
                g->AddComponent<NewAdsUpgrade>()->adsTime = 20;
                inherit->rewardedIncomeButton = GameObject::Create("x2")->AddComponent<Button>();
            };
            // Whichever upgrade comes second must add to the bonus the first one put into
            // extraGold. Overwriting it would pass in one order and fail in the other.
            if (inheritFirst) addInherit();
            addIncome();
            if (!inheritFirst) addInherit();
        };
    }

    // The gold that ten earnings of 5 credit now.
    double EarnRun() {
        // Measures the difference, since the gold of earlier runs in the same test stays in
        // baseCash.
        const double before = gm()->baseCash;
        for (int i = 0; i < 10; ++i) gm()->UpdateGold(5);
        return gm()->baseCash - before;
    }
    // Each earning is scaled by (100 + level bonus + inherited bonus, doubled by the boost) %,
    // times 3.
    static double Expected(int incomeLevel, int inheritLevel, bool boost) {
        // With levels 1 and 2 and the boost, the bonus is 10 + 20 x 2 = 50 and the run pays 10 x
        // 150 x 5 / 100 x 3 = 225. Without the boost it is 30, which pays 195.
        const double bonus = kIncome[incomeLevel] + kInherit[inheritLevel] * (boost ? 2 : 1);
        return 10 * (100 + bonus) * 5 / 100 * 3;
    }
};

struct BonusCase {
    int incomeLevel;
    int inheritLevel;
    bool boost;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BonusCase. It makes a failing case readable in the output.
void PrintTo(const BonusCase& c, std::ostream* os) {
    *os << "income " << c.incomeLevel << ", inherited " << c.inheritLevel << (c.boost ? ", boost" : "");
}

class IncomeBonusTableTest : public IncomeBonusTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(IncomeBonusTableTest, EarningsCountBothBonusesAfterEveryLoad) {
    const BonusCase& c = GetParam();
    for (const bool order : {false, true}) {
        SCOPED_TRACE(order ? "inherited income built first" : "level income built first");
        // SetUp runs once for both passes of the loop, so the store and the process state of the
        // first pass have to be cleared by hand.
        PlayerPrefs::DeleteAll();
        GameManager::ResetProcessState();
        inheritFirst = order;
        PlayerPrefs::SetInt("_tutorial", 1);
        PlayerPrefs::SetInt("1_income", c.incomeLevel);
        PlayerPrefs::SetInt("_inheritIncome", c.inheritLevel);
        Boot(1);
        if (c.boost) inherit->RewardedIncomeClick();
        EXPECT_DOUBLE_EQ(EarnRun(), Expected(c.incomeLevel, c.inheritLevel, c.boost));
        Frames(241);  // the boost is over
        EXPECT_DOUBLE_EQ(EarnRun(), Expected(c.incomeLevel, c.inheritLevel, false));
        // Leaving and returning builds new components that apply their bonuses again. Bonuses
        // piled on top of the old ones would raise the gold of this run.
        Open(2);
        Open(1);
        EXPECT_DOUBLE_EQ(EarnRun(), Expected(c.incomeLevel, c.inheritLevel, false)) << "after a reload";
    }
}

// Covers neither bonus, each alone at its last level, both together, and the boost with and
// without a level bonus. In the last case the boost doubles an inherited bonus of 0 and must
// change nothing.
INSTANTIATE_TEST_SUITE_P(Table, IncomeBonusTableTest,
                         ::testing::Values(BonusCase{0, 0, false}, BonusCase{2, 0, false}, BonusCase{0, 4, false},
                                           BonusCase{2, 4, false}, BonusCase{1, 2, true}, BonusCase{0, 3, true},
                                           BonusCase{2, 0, true}));

TEST_F(IncomeBonusTest, BuyingOneIncomeKeepsTheOther) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetInt("_inheritIncome", 4);
    // Pays for both level steps, 100 and 250. The bonus runs 10 + 40 = 50, 10 + 80 = 90, 25 + 80 =
    // 105 and, once the boost is over, 25 + 40 = 65.
    PlayerPrefs::SetFloat("_gold", 1000);
    Boot(1);
    income->Upgrade();
    ASSERT_EQ(income->level, 1);
    EXPECT_EQ(gm()->extraGold, 50) << "the level's 10 % beside the inherited 40 %";
    inherit->RewardedIncomeClick();
    EXPECT_EQ(gm()->extraGold, 90) << "the boost doubles the inherited bonus";
    income->Upgrade();
    EXPECT_EQ(gm()->extraGold, 105) << "a level step during the boost";
    Frames(241);
    EXPECT_EQ(gm()->extraGold, 65);
    Open(1);
    EXPECT_EQ(gm()->extraGold, 65) << "what was bought counts after a reload";
}

}  // namespace
}  // namespace rg::test
