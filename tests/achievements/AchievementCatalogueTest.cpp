/*
 * Checks the achievement list as the manager builds it, and single records apart from any scene.
 * The fixture tests build a scene first and then read the manager's list: order, icons, gold
 * amounts and the links between steps. The record tests construct an Achievement directly, so
 * counting, claiming and linking are tested without listeners or storage. One test replaces the
 * usual Open with its own build, because it has to change the icon list before the manager uses
 * it.
 */
#include <gtest/gtest.h>

#include "achievements/AchievementGoldReward.h"
#include "tests/achievements/AchievementsFixture.h"

namespace rg::test {
namespace {

// A reward that counts its payments.
class CountingReward : public AchievementReward {
public:
    // A count rather than a flag, so that a double payment shows.
    int grants = 0;
    void GrantReward() override { ++grants; }
};

using AchievementCatalogueTest = AchievementsTest;

TEST_F(AchievementCatalogueTest, FreshCatalogueHoldsTheRowsInOrderWithTheirIconsAndAmounts) {
    Open();
    const std::vector<std::string> titles = CatalogueTitles();
    const auto& all = manager()->allAchievements;
    // 14 shapes, 9 balls, 19 money amounts, 4 levels and the last-level row make 47. Their order
    // matters, as the icon and the amount below are both worked out from the index.
    ASSERT_EQ(all.size(), 47u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Achievement& a = *all[i];
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(a.Title(), titles[i]);
        EXPECT_EQ(a.CurrentCount(), 0);
        EXPECT_EQ(a.TargetCount(), 1);
        EXPECT_FALSE(a.IsAchieved());
        EXPECT_FALSE(a.IsRewarded());
        // Shapes 1..14 and balls 2..10 have pictures 0..22 in order, the rest share 23.
        const std::size_t icon = i < 23 ? i : 23;
        EXPECT_EQ(a.AchievementIcon(), "icon" + std::to_string(icon));
        const auto* gold = dynamic_cast<const AchievementGoldReward*>(a.Reward());
        ASSERT_NE(gold, nullptr);
        // Some values by index: 0 gives 100 and 13 gives 1400 for the shapes, 14 gives 200 and 22
        // gives 1000 for the balls, 42 gives 100 and 45 gives 400 for levels 2 to 5, and 46 is the
        // last level with 500.
        std::int32_t expected = 0;
        if (i < 14) expected = 100 * static_cast<std::int32_t>(i + 1);               // shape N: 100 N
        else if (i < 23) expected = 100 * static_cast<std::int32_t>(i - 14 + 2);     // ball N: 100 N
        else if (i < 42) expected = static_cast<std::int32_t>(kMoneyAmounts[i - 23]);  // the titled amount
        else if (i < 46) expected = 100 * static_cast<std::int32_t>(i - 42 + 1);     // level N: 100 (N - 1)
        else expected = 500;
        EXPECT_EQ(gold->GetGoldAmount(), expected);
    }
}

TEST_F(AchievementCatalogueTest, OnlyTheMoneyAndLevelSeriesAreChained) {
    Open();
    // Follows the forward links from the named title and checks on the way that each next record
    // points back. The returned titles then show both the length and the order of the chain.
    auto chain = [&](const std::string& first) {
        std::vector<std::string> steps;
        for (const Achievement* a = Find(first); a; a = a->NextAchievement()) {
            if (a->NextAchievement()) {
                EXPECT_EQ(a->NextAchievement()->PreviousAchievement(), a) << a->Title();
            }
            steps.push_back(a->Title());
        }
        return steps;
    };
    EXPECT_EQ(chain("Earn $100"), std::vector<std::string>(kMoneyTitles.begin(), kMoneyTitles.end()));
    EXPECT_EQ(chain("Discover Level 2"), (std::vector<std::string>{"Discover Level 2", "Discover Level 3",
                                                                   "Discover Level 4", "Discover Level 5"}));
    EXPECT_EQ(Find("Earn $100")->PreviousAchievement(), nullptr);
    EXPECT_EQ(Find("Discover Level 2")->PreviousAchievement(), nullptr);
    for (const auto& a : manager()->allAchievements) {
        const std::string& t = a->Title();
        // What passes this filter are the shapes, the balls and the last-level row, which must
        // have no neighbour on either side.
        if (t.starts_with("Earn") || (t.starts_with("Discover Level") && t != "Discover Last Level")) continue;
        EXPECT_EQ(a->PreviousAchievement(), nullptr) << t;
        EXPECT_EQ(a->NextAchievement(), nullptr) << t;
    }
}

TEST(AchievementRecordTest, CountsOnceAndPaysOnceOnlyWhenAchieved) {
    // The test keeps its own shared pointer, so it can still read the count after the record has
    // taken the reward.
    auto reward = std::make_shared<CountingReward>();
    Achievement a("Discover Shape 2", "icon1", reward, 1);

    a.ClaimReward();
    EXPECT_EQ(reward->grants, 0) << "not achieved yet";
    EXPECT_FALSE(a.IsRewarded());

    // The target is 1, so the first call achieves the record and the second must leave the count
    // at 1.
    a.IncrementCount();
    a.IncrementCount();
    EXPECT_TRUE(a.IsAchieved());
    EXPECT_EQ(a.CurrentCount(), 1) << "an achieved record ignores further counts";

    a.ClaimReward();
    a.ClaimReward();
    EXPECT_EQ(reward->grants, 1);
    EXPECT_TRUE(a.IsRewarded());
}

TEST(AchievementRecordTest, ATargetAboveOneNeedsThatManyEvents) {
    Achievement a("Many", "", std::make_shared<CountingReward>(), 3);
    a.IncrementCount();
    a.IncrementCount();
    // Two of three events are not enough; the third makes the difference.
    EXPECT_FALSE(a.IsAchieved());
    a.IncrementCount();
    EXPECT_TRUE(a.IsAchieved());
    EXPECT_EQ(a.CurrentCount(), 3);
}

TEST(AchievementRecordTest, WithoutARewardAClaimChangesNothing) {
    Achievement a("No reward", "", nullptr, 1);
    a.IncrementCount();
    // Achieved but with nothing to pay, so the record must not become rewarded.
    a.ClaimReward();
    EXPECT_TRUE(a.IsAchieved());
    EXPECT_FALSE(a.IsRewarded());
}

TEST(AchievementRecordTest, SetNextLinksBothWays) {
    Achievement first("A", "", nullptr, 1), second("B", "", nullptr, 1);
    // One call on the first record sets both directions, while the outer ends stay null.
    first.SetNextAchievement(&second);
    EXPECT_EQ(first.NextAchievement(), &second);
    EXPECT_EQ(second.PreviousAchievement(), &first);
    EXPECT_EQ(first.PreviousAchievement(), nullptr);
    EXPECT_EQ(second.NextAchievement(), nullptr);
}

TEST_F(AchievementCatalogueTest, AGoldRewardPaysItsAmountAsAnEarning) {
    Open();
    // Shape 3 is worth 300 gold. The bonus makes that 1.5 x 300 = 450, and the factor three makes
    // it 1350.
    gm->extraGold = 50;  // UpdateGold scales: (50 + 100) x 300 / 100 x 3
    Achievement* shape3 = Find("Discover Shape 3");
    shape3->IncrementCount();
    shape3->ClaimReward();
    EXPECT_DOUBLE_EQ(gm->baseCash, 1350);
    // The stored value is compared too, so the payment has to reach the preferences and not only
    // the balance in memory.
    EXPECT_DOUBLE_EQ(PlayerPrefs::GetFloat("_gold"), 1350);
    EXPECT_TRUE(shape3->IsRewarded());
    shape3->ClaimReward();
    EXPECT_DOUBLE_EQ(gm->baseCash, 1350) << "a second claim pays nothing";
}

TEST_F(AchievementCatalogueTest, TooFewIconsAreReportedAndLeftEmpty) {
    gm = BallsScene::Hub();
    // The capture opens before the scene is built, so a message logged during the build is
    // counted.
    Log::Capture log;
    Engine::Get().BeginBatch();
    scene = AchievementScene::Build();
    // The list is cut inside the batch, before the manager uses it. Five icons are icon0 to icon4,
    // so Shape 5 at index 4 gets the last one and Shape 6 at index 5 gets none.
    scene.manager->achievementIcons.resize(5);
    Engine::Get().EndBatch();
    EXPECT_EQ(log.Count("achievementIcons holds 5 sprites"), 1);
    EXPECT_EQ(Find("Discover Shape 5")->AchievementIcon(), "icon4");
    EXPECT_EQ(Find("Discover Shape 6")->AchievementIcon(), "");
    EXPECT_EQ(Find("Earn $1M")->AchievementIcon(), "");
}

}  // namespace
}  // namespace rg::test
