/*
 * Checks how the UI manager turns gold, saved progress and offer flags into button states, texts
 * and visible panels. The fixture hangs an income upgrade with known prices on the level-building
 * hook, so a test writes its PlayerPrefs first, then boots a level, then changes live state and
 * calls a refresh or open method. Results are read back from the HUD widgets, or from widgets and
 * panels the test has created and assigned to the manager after booting.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/core/GameFixture.h"
#include "upgrades/Income.h"
#include "upgrades/InheritIncomeUpgrade.h"

namespace rg::test {
namespace {

class UIManagerTest : public GameTest {
protected:
    // Stays null until the build hook runs, and for the whole test when the hook is cleared.
    Income* income = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        // The upgrade is created by the hook rather than here, so a test can still clear the hook
        // before Boot and get a level without an income upgrade.
        onBuildLevel = [this](int) {
            income = GameObject::Create("Income")->AddComponent<Income>();
            // Three prices make steps 0 to 2. Step 0 shows $100 and step 1 shows $200, but step 2
            // is the last and shows Max, so the 300 is not displayed in the table below.
            income->upgradeDB = std::make_shared<const UpgradeSO>(UpgradeSO{{100, 200, 300}});
            income->extragoldValue = {0, 5, 10};
            UIManager::Instance()->_inc = income;
        };
    }
    static UIManager* ui() { return UIManager::Instance(); }
};

// One state of the income row before a refresh and the expected state after it. The offer's
// visibility is given both before and after because some states must leave it as it was.
struct RowCase {
    // Used as the suffix of the generated test name, so it must be unique within the table and
    // keep to characters GoogleTest accepts there.
    const char* name;
    double gold;
    int level;
    bool offersOpen;
    bool offerShownBefore;
    const char* text;
    bool interactable;
    bool offerShownAfter;
};

class IncomeRowTest : public UIManagerTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(IncomeRowTest, RowFollowsPriceGoldAndOffers) {
    const RowCase& c = GetParam();
    // The step must be saved before Boot, since nothing later in the test hands c.level to the
    // upgrade.
    PlayerPrefs::SetInt("1_income", c.level);
    Boot(1);
    // Writing baseCash directly skips the refresh that UpdateGold brings, so CheckButtons has to
    // be called explicitly below.
    gm()->baseCash = c.gold;
    ui()->adsStart = c.offersOpen;
    // Starting from a chosen visibility lets the test tell "left alone" from "switched off".
    hud().incomeOffer->SetActive(c.offerShownBefore);
    ui()->CheckButtons();
    EXPECT_EQ(hud().income->text(), c.text);
    EXPECT_EQ(hud().incomeButton->interactable(), c.interactable);
    EXPECT_EQ(hud().incomeOffer->activeSelf(), c.offerShownAfter);
}

// Gold equal to the price is enough: 100 buys the $100 step, while 99.5 does not, so the amount is
// not rounded up. When gold is short, open offers show the offer and closed offers leave it
// untouched. Step 2 disables the button and hides the offer whatever the gold is.
INSTANTIATE_TEST_SUITE_P(
    Table, IncomeRowTest,
    ::testing::Values(RowCase{"AffordableHidesTheOffer", 100, 0, true, true, "$100", true, false},
                      RowCase{"AffordableWithOffersClosed", 250, 1, false, true, "$200", true, false},
                      RowCase{"ShortWithOffersOpenShowsIt", 99.5, 0, true, false, "$100", false, true},
                      RowCase{"ShortWithOffersClosedLeavesItShown", 0, 0, false, true, "$100", false, true},
                      RowCase{"ShortWithOffersClosedLeavesItHidden", 0, 1, false, false, "$200", false, false},
                      RowCase{"MaxEvenWithGold", 5000, 2, true, false, "Max", false, false},
                      RowCase{"MaxHidesTheOffer", 0, 2, true, true, "Max", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIManagerTest, IncomeRowIsOnlyRefreshedUnderVersion1) {
    Boot(1);
    for (GameVersion v : {GameVersion::Version2, GameVersion::Version3}) {
        GameManager::gameVersion = v;
        // A marker no refresh would write, so any update of the row shows up as a changed text.
        hud().income->SetText("untouched");
        // Enough for the $100 step, so a refresh under these versions would have something to
        // change.
        gm()->baseCash = 1000;
        ui()->CheckButtons();
        ui()->IncomeText(100);
        EXPECT_EQ(hud().income->text(), "untouched");
    }
}

// Here no refresh method is called by hand: UpdateGold alone must update both the gold text and
// the income row. The credited sum is three times the argument, 5100 giving 15 300, which is well
// above the first price of 100.
TEST_F(UIManagerTest, EarningsRefreshGoldAndRows) {
    Boot(1);
    EXPECT_EQ(hud().gold->text(), "$0.0");
    EXPECT_FALSE(hud().incomeButton->interactable());
    gm()->UpdateGold(5100);  // 15 300
    EXPECT_EQ(hud().gold->text(), "$15.3K");
    EXPECT_TRUE(hud().incomeButton->interactable());
}

// With cur below unlocked the next level is already open, so the button works without gold and the
// price is blank. With the two equal, the level has to be bought.
struct LevelButtonCase {
    int cur, unlocked;
    double gold;
    bool interactable;
    const char* priceText;
};

class NextLevelButtonTest : public UIManagerTest, public ::testing::WithParamInterface<LevelButtonCase> {};

TEST_P(NextLevelButtonTest, ButtonAndPrice) {
    const LevelButtonCase& c = GetParam();
    // Both values are saved before Boot because the button is checked straight afterwards, with no
    // refresh call in between.
    PlayerPrefs::SetInt("_unlockedLevel", c.unlocked);
    PlayerPrefs::SetFloat("_gold", c.gold);
    Boot(c.cur);
    EXPECT_EQ(hud().nextLevelButton->interactable(), c.interactable);
    EXPECT_EQ(hud().nextLevel->text(), c.priceText);
}

// The price is reached at exactly 400 and missed at 399. It reads $400 for level 5 as well as for
// level 2.
INSTANTIATE_TEST_SUITE_P(Table, NextLevelButtonTest,
                         ::testing::Values(LevelButtonCase{2, 4, 0, true, ""},
                                           LevelButtonCase{2, 2, 399, false, "$400"},
                                           LevelButtonCase{2, 2, 400, true, "$400"},
                                           LevelButtonCase{5, 5, 1e6, true, "$400"}));

TEST_F(UIManagerTest, RowsOfUnsetUpgradesAreSkipped) {
    // Must come before Boot; without the hook _inc is not assigned by this fixture.
    onBuildLevel = nullptr;
    Boot(1);
    hud().income->SetText("untouched");
    ui()->CheckButtons();
    // These three calls have to return without touching an upgrade that is not there. The income
    // text is the one result checked; for the other two, getting through the call is the test.
    ui()->IncomeText(50);
    ui()->AddObjectText(50);
    ui()->BallSpawnText(50);
    EXPECT_EQ(hud().income->text(), "untouched");
}

TEST_F(UIManagerTest, InheritedOffersAreFreeOnlyForWhatIsUnaffordableAndNotAtItsLastStep) {
    Boot(1);
    // Builds a two-step upgrade, so level 1 is already its last step. For a price of 150 the steps
    // cost 150 and 300.
    auto make = [](const char* name, double price) {
        auto* u = GameObject::Create(name)->AddComponent<InheritIncomeUpgrade>();
        u->upgradeDB = std::make_shared<const UpgradeSO>(UpgradeSO{{price, price * 2}});
        u->extragoldValue = {0, 1};
        return u;
    };
    UIManager* u = ui();
    u->inheritIncomeUpgrade = make("Inherit", 50);
    u->offlineProgressUpgrade = make("Offline", 150);
    u->IncomefreeButton = GameObject::Create("IncomeFree")->AddComponent<Button>();
    u->OfflinefreeButton = GameObject::Create("OfflineFree")->AddComponent<Button>();
    u->BallSpeedfreeButton = GameObject::Create("SpeedFree")->AddComponent<Button>();
    u->IncomefreeIcon = GameObject::Create("IncomeIcon");
    u->IncomecooldownIcon = GameObject::Create("IncomeCooldown");
    u->x2IncomeButton = GameObject::Create("x2Income")->AddComponent<Button>();
    u->x2SpeedButton = GameObject::Create("x2Speed")->AddComponent<Button>();
    // Lies between the two first prices, making the 50 upgrade affordable and the 150 one not.
    gm()->baseCash = 100;

    u->newAdsStart = true;
    u->NewCheckButtonsVersion();
    EXPECT_FALSE(u->IncomefreeButton->interactable()) << "50 is affordable";
    EXPECT_TRUE(u->OfflinefreeButton->interactable()) << "150 is not";
    EXPECT_FALSE(u->BallSpeedfreeButton->interactable()) << "no ball-speed upgrade in this scene";
    EXPECT_TRUE(u->IncomefreeIcon->activeSelf());
    EXPECT_FALSE(u->IncomecooldownIcon->activeSelf());
    EXPECT_TRUE(u->x2IncomeButton->interactable());

    // At the last step nothing is left to offer, however dear that step was.
    u->offlineProgressUpgrade->level = 1;
    u->NewCheckButtonsVersion();
    EXPECT_FALSE(u->OfflinefreeButton->interactable()) << "the offline earnings are at their last step";

    // Closing the offers swaps the free icon for the cooldown icon and disables the x2 buttons
    // too.
    u->newAdsStart = false;
    u->NewCheckButtonsVersion();
    EXPECT_FALSE(u->OfflinefreeButton->interactable());
    EXPECT_FALSE(u->IncomefreeIcon->activeSelf());
    EXPECT_TRUE(u->IncomecooldownIcon->activeSelf());
    EXPECT_FALSE(u->x2IncomeButton->interactable());
    EXPECT_FALSE(u->x2SpeedButton->interactable());
}

TEST_F(UIManagerTest, ExactlyOneFullScreenPanelIsShown) {
    Boot(1);
    UIManager* u = ui();
    u->mapPanel = GameObject::Create("Map");
    u->achievementPanel = GameObject::Create("Achievements");
    u->gameplayPanel = GameObject::Create("Gameplay");
    // Pairs an open method with the visibility expected of the three panels after it.
    struct Step {
        void (UIManager::*open)();
        bool map, achievements, gameplay;
    };
    const Step steps[] = {{&UIManager::OpenMapPanel, true, false, false},
                          {&UIManager::OpenAchievementPanel, false, true, false},
                          {&UIManager::OpenGameplayPanel, false, false, true}};
    // The steps share one manager, so from the second on, the panel opened just before must be
    // closed by the next open call.
    for (const Step& s : steps) {
        (u->*s.open)();
        EXPECT_EQ(u->mapPanel->activeSelf(), s.map);
        EXPECT_EQ(u->achievementPanel->activeSelf(), s.achievements);
        EXPECT_EQ(u->gameplayPanel->activeSelf(), s.gameplay);
    }
}

TEST_F(UIManagerTest, UpgradePanelSlidesInOpaqueAndOutFading) {
    Boot(1);
    UIManager* u = ui();
    GameObject* panel = GameObject::Create("UpgradePanel");
    panel->AddComponent<RectTransform>();
    auto* group = panel->AddComponent<CanvasGroup>();
    GameObject* sheet = Child(panel, "Sheet");
    auto* rect = sheet->AddComponent<RectTransform>();
    // The sheet starts at its closed position, 1800 below the anchor. The child sheet moves while
    // the group on the parent panel fades.
    rect->SetAnchoredPosition(Vector2(0, -1800));
    // Hidden and fully transparent at the start, so opening has to undo both.
    panel->SetActive(false);
    group->SetAlpha(0);
    u->upgradePanel = panel;

    u->OpenUpgradePanel();
    EXPECT_TRUE(panel->activeSelf());
    // Checked before any frame runs: opacity jumps to 1 at once and is not part of the slide.
    EXPECT_EQ(group->alpha(), 1);
    Frames(2);  // 0.5 s
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 150));

    u->CloseUpgradePanel();
    // One frame is 0.25 s, half of the slide, so the panel must still be active and partly
    // visible. The second frame completes the slide and hides it.
    Frames(1);
    EXPECT_TRUE(panel->activeSelf()) << "hidden when the slide ends";
    EXPECT_GT(group->alpha(), 0);
    Frames(1);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, -1800));
    EXPECT_EQ(group->alpha(), 0);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace rg::test
