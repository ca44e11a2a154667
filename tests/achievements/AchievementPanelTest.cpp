/*
 * Checks the achievement panel as a player meets it: the rows in their order on screen, their
 * texts and buttons, and the two cups that shake while a reward waits. Events or a planted record
 * change the achievements, a click on a row's button claims, and the tests then read the rows back
 * from the container. A claim makes the rows anew and the old ones last until the end of the
 * frame, so tests step one frame before they read the rows again. Two orders matter: the container
 * holds the display order, while the panel's own list keeps the order of creation.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameCurrencyFormatter.h"
#include "tests/achievements/AchievementsFixture.h"

namespace rg::test {
namespace {

class AchievementPanelTest : public AchievementsTest {
protected:
    // The largest tilt of either cup over the next seconds.
    float MostTiltOver(float seconds) {
        // Tilts are compared by size, so a swing to either side counts. The number of frames is
        // rounded because the float division may land just below a whole number, and cutting it
        // off would then lose a frame.
        float most = 0;
        for (int f = 0; f < static_cast<int>(std::lround(seconds / kFrame)); ++f) {
            Frames(1);
            for (int cup = 0; cup < 2; ++cup) most = std::max(most, std::abs(CupTilt(cup)));
        }
        return most;
    }
};

// A row carries its texts twice, once for each look. This helper and the next read the first copy;
// the fresh panel test checks that both copies agree.
std::string TitleOf(const AchievementPanelItem* row) {
    return row->titleTexts[0]->text();
}
std::string RewardOf(const AchievementPanelItem* row) {
    return row->goldEarnedTexts[0]->text();
}
bool Enabled(const AchievementPanelItem* row) {
    return row->claimButton->interactable();
}
std::string ButtonSprite(const AchievementPanelItem* row) {
    return row->claimButton->image()->sprite;
}
// Demands that the first panel is hidden and the second shown, so a row displaying both or neither
// does not pass as rewarded.
bool RewardedLook(const AchievementPanelItem* row) {
    return !row->achievementPanels[0]->activeSelf() && row->achievementPanels[1]->activeSelf();
}

std::vector<std::string> TitlesOf(const std::vector<AchievementPanelItem*>& rows) {
    std::vector<std::string> t;
    for (const AchievementPanelItem* r : rows) t.push_back(TitleOf(r));
    return t;
}

// Searches the rows in display order and returns null when no row has the title. The pointer is
// good only until a claim replaces the rows, so look the row up again afterwards.
AchievementPanelItem* RowTitled(const GameObject* container, const std::string& title) {
    for (AchievementPanelItem* r : RowsInOrder(container))
        if (TitleOf(r) == title) return r;
    return nullptr;
}

TEST_F(AchievementPanelTest, AFreshPanelListsTheCurrentAchievementsWithNothingToClaim) {
    Open();
    const std::vector<AchievementPanelItem*> rows = RowsInOrder(scene.container);
    ASSERT_EQ(rows.size(), 26u);
    EXPECT_EQ(TitlesOf(rows), Current());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AchievementPanelItem* row = rows[i];
        SCOPED_TRACE(TitleOf(row));
        // Nothing is rewarded yet, so the creation order and the display order are the same here;
        // a claim makes them differ.
        EXPECT_EQ(scene.panel->panelItems[i].get(), row);
        EXPECT_FALSE(Enabled(row));
        EXPECT_EQ(ButtonSprite(row), "claimOff");
        EXPECT_FALSE(RewardedLook(row));
        for (int look = 0; look < 2; ++look) {
            EXPECT_EQ(row->titleTexts[look]->text(), TitleOf(row)) << "look " << look;
            EXPECT_EQ(row->goldEarnedTexts[look]->text(), RewardOf(row)) << "look " << look;
            EXPECT_EQ(row->achievementIcons[look]->sprite, row->GetAchievement()->AchievementIcon());
        }
    }
    // What a claim credits, three times the catalogue amount without an income bonus.
    EXPECT_EQ(RewardOf(rows.front()), "$300");
    // The catalogue amounts here are 1000 and, for the last row, 500, which times three give $3.0K
    // and $1.5K.
    EXPECT_EQ(RewardOf(RowTitled(scene.container, "Discover Ball 10")), "$3.0K");
    EXPECT_EQ(RewardOf(rows.back()), "$1.5K");
    EXPECT_EQ(rows.back()->achievementIcons[1]->sprite, "icon23");
}

TEST_F(AchievementPanelTest, AnEventEnablesItsRowInPlaceAndTheCupsShakeEveryThreeSeconds) {
    Open();
    // Held as a Ref so that the last check can tell a refreshed row from one that was destroyed
    // and made again.
    const Ref<AchievementPanelItem> row = scene.panel->panelItems.front();
    ObjectSpawn::OnShapeSpawn.Raise(1);
    // No frame has run since the event, so the row must be refreshed while the event is being
    // raised.
    EXPECT_TRUE(Enabled(row));
    EXPECT_EQ(ButtonSprite(row), "claimOn");
    EXPECT_TRUE(MarkersShown());

    float highest = 0, lowest = 0;
    for (int f = 0; f < 30; ++f) {  // the first 0.6 seconds: one shake of 0.5 seconds
        Frames(1);
        for (int cup = 0; cup < 2; ++cup) {
            highest = std::max(highest, CupTilt(cup));
            lowest = std::min(lowest, CupTilt(cup));
        }
    }
    EXPECT_NEAR(highest, 15, 0.5);
    EXPECT_NEAR(lowest, -15, 0.5);
    EXPECT_NEAR(CupTilt(0), 0, 0.01);
    EXPECT_NEAR(CupTilt(1), 0, 0.01);
    // Watches from 0.6 to 2.8 seconds. The window below then runs to 3.1 seconds, so it holds the
    // first 0.1 second of the second shake, enough for the tilt to pass 14 of its 15 degrees.
    EXPECT_LT(MostTiltOver(2.2f), 0.01f) << "still between two shakes";
    EXPECT_GT(MostTiltOver(0.3f), 14) << "the next shake, 3 seconds after the first";
    EXPECT_TRUE(row) << "the row was refreshed, not rebuilt";
}

TEST_F(AchievementPanelTest, AClaimedRowShowsTheRewardedLookAndMovesBehindTheRest) {
    Open();
    ObjectSpawn::OnShapeSpawn.Raise(1);
    const Ref<AchievementPanelItem> clicked = scene.panel->panelItems.front();
    clicked->claimButton->Click();
    EXPECT_DOUBLE_EQ(gm->baseCash, 300);
    ASSERT_TRUE(clicked) << "the clicked row lasts until the end of the frame";
    // The clicked row itself changes its look at once, before its replacement takes over in the
    // next frame.
    EXPECT_TRUE(RewardedLook(clicked));

    Frames(1);
    EXPECT_FALSE(clicked);
    const std::vector<AchievementPanelItem*> rows = RowsInOrder(scene.container);
    ASSERT_EQ(rows.size(), 26u);
    const AchievementPanelItem* claimed = rows.back();
    EXPECT_EQ(TitleOf(claimed), "Discover Shape 1");
    EXPECT_EQ(RewardOf(claimed), "");
    EXPECT_EQ(claimed->goldEarnedTexts[1]->text(), "");
    EXPECT_TRUE(RewardedLook(claimed));
    EXPECT_FALSE(Enabled(claimed));
    EXPECT_EQ(ButtonSprite(claimed), "claimOff");
    EXPECT_EQ(TitleOf(rows.front()), "Discover Shape 2");
    EXPECT_EQ(TitleOf(scene.panel->panelItems.front()), "Discover Shape 1") << "the list keeps creation order";

    EXPECT_TRUE(MarkersHidden());
    EXPECT_FALSE(manager()->indicatorRunning());
    // A shake lasts 0.5 seconds, so 0.6 lets a running one finish. The 4 seconds watched next are
    // longer than the 3 second interval, so another shake could not be missed.
    Run(0.6f);  // the shake already started runs to its end
    EXPECT_LT(MostTiltOver(4), 0.01f) << "no new shake once nothing waits";
}

TEST_F(AchievementPanelTest, ClaimingAStepPutsTheNextStepInTheSameRow) {
    OpenWithRecord(Record({"Earn $100"}));
    AchievementPanelItem* row = RowTitled(scene.container, "Earn $100");
    ASSERT_NE(row, nullptr);
    // The 14 shapes and 9 balls stand before it, which gives index 23.
    ASSERT_EQ(row->transform()->GetSiblingIndex(), 23);
    row->claimButton->Click();
    Frames(1);
    const std::vector<AchievementPanelItem*> rows = RowsInOrder(scene.container);
    // The new step is unrewarded, so unlike a claimed single achievement it does not move to the
    // end.
    EXPECT_EQ(TitleOf(rows[23]), "Earn $1K");
    EXPECT_EQ(RewardOf(rows[23]), "$3.0K");
    EXPECT_EQ(RowTitled(scene.container, "Earn $100"), nullptr);
}

TEST_F(AchievementPanelTest, WithTwoWaitingClaimingOneKeepsTheMarkersAndTheShaking) {
    Open();
    ObjectSpawn::OnShapeSpawn.Raise(1);
    AddBall::OnBallSpawn.Raise(2);
    RowTitled(scene.container, "Discover Shape 1")->claimButton->Click();
    Frames(1);
    EXPECT_TRUE(MarkersShown());
    EXPECT_TRUE(manager()->indicatorRunning());
    EXPECT_TRUE(Enabled(RowTitled(scene.container, "Discover Ball 2")));
    // The window is longer than the 3 seconds between shakes, so it must contain a strong tilt if
    // the cups are still going.
    EXPECT_GT(MostTiltOver(3.1f), 14);
}

TEST_F(AchievementPanelTest, RewardedRowsStandLastEachGroupInCatalogueOrder) {
    std::vector<std::string> achieved{"Discover Shape 2", "Discover Shape 4", "Discover Shape 9", "Discover Ball 5",
                                      "Discover Last Level"};
    std::vector<std::string> rewarded{"Discover Shape 2", "Discover Shape 9", "Discover Ball 5", "Discover Last Level"};
    // Stops one short of the end, so "Earn $2B" is left neither achieved nor rewarded. It becomes
    // the money step on offer and has to stand among the unrewarded rows, while the earlier steps
    // get no row at all.
    for (std::size_t i = 0; i + 1 < kMoneyTitles.size(); ++i) {
        achieved.push_back(kMoneyTitles[i]);
        rewarded.push_back(kMoneyTitles[i]);
    }
    OpenWithRecord(Record(achieved, rewarded));

    std::vector<std::string> expected;
    // Filtering the offer keeps its order, so the expected list is the unrewarded titles as
    // offered, followed by the four rewarded ones.
    for (const std::string& t : Current())
        if (std::find(rewarded.begin(), rewarded.end(), t) == rewarded.end()) expected.push_back(t);
    expected.insert(expected.end(), {"Discover Shape 2", "Discover Shape 9", "Discover Ball 5", "Discover Last Level"});
    const std::vector<AchievementPanelItem*> rows = RowsInOrder(scene.container);
    EXPECT_EQ(TitlesOf(rows), expected);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(TitleOf(rows[i]));
        EXPECT_EQ(RewardedLook(rows[i]), i >= rows.size() - 4);
    }
    EXPECT_TRUE(Enabled(RowTitled(scene.container, "Discover Shape 4")));
    EXPECT_EQ(RewardOf(RowTitled(scene.container, "Earn $2B")), "$6.0B");
    EXPECT_TRUE(manager()->indicatorRunning());
}

TEST_F(AchievementPanelTest, RowsMadeWhileThePanelIsHiddenClaimOnceItIsShown) {
    gm = BallsScene::Hub();
    Engine::Get().BeginBatch();
    scene = AchievementScene::Build();
    // The panel is switched off inside the batch, so it is already hidden when the batch ends and
    // its rows are made without being visible.
    scene.panel->gameObject()->SetActive(false);
    Engine::Get().EndBatch();
    Frames(1);
    ObjectSpawn::OnShapeSpawn.Raise(1);
    scene.panel->gameObject()->SetActive(true);
    RowTitled(scene.container, "Discover Shape 1")->claimButton->Click();
    EXPECT_DOUBLE_EQ(gm->baseCash, 300);
}

TEST_F(AchievementPanelTest, EveryRowShowsWhatItsClaimCredits) {
    const std::vector<std::string> titles{"Discover Shape 3", "Discover Ball 7", "Discover Last Level"};
    OpenWithRecord(Record(titles));
    for (const double bonus : {0.0, 50.0, 15.0}) {
        gm->extraGold = bonus;
        // Takes back the reward of the previous pass but leaves the achievement in place, so each
        // title can be claimed again under the next bonus.
        for (const std::string& title : titles) Find(title)->SetRewarded(false);
        // Opening the panel brings the texts up to the bonus of the moment.
        scene.panel->gameObject()->SetActive(false);
        scene.panel->gameObject()->SetActive(true);
        for (const std::string& title : titles) {
            SCOPED_TRACE(title + " at " + std::to_string(bonus) + " %");
            AchievementPanelItem* row = RowTitled(scene.container, title);
            ASSERT_NE(row, nullptr);
            const std::string shown = RewardOf(row);
            // Measured anew for each title, so the difference is the credit of this one claim.
            const double before = gm->baseCash;
            row->claimButton->Click();
            // Lets the replaced rows go before the next title is looked up, or the search could
            // find a row that is about to vanish.
            Frames(1);
            // Both sides pass through the same formatter, so the comparison is made at the
            // precision the player sees.
            EXPECT_EQ(shown, GameCurrencyFormatter::GetCurrencyString(gm->baseCash - before));
        }
    }
}

TEST_F(AchievementPanelTest, ARowWithoutAnAchievementClaimsNothing) {
    Open();
    // Copies the template directly, without the panel, so the row never receives an achievement
    // and the click has to cope with a null one.
    GameObject* loose = GameObject::Instantiate(scene.panel->panelItemTemplate->gameObject());
    auto* row = loose->GetComponent<AchievementPanelItem>();
    row->claimButton->Click();
    EXPECT_EQ(row->GetAchievement(), nullptr);
    EXPECT_TRUE(store.flushedRecords.empty());
    EXPECT_FALSE(RewardedLook(row));
}

}  // namespace
}  // namespace rg::test
