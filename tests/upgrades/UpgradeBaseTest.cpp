/*
 * Checks the purchase rules shared by the two upgrade base classes through two minimal probes.
 * Steps and gold are stored before Boot, then Add creates a probe with its prices and runs the
 * start step that loads its level. The tests call Upgrade or AdsUpgrade and compare level, stored
 * step and gold. The probes differ in their key: one is stored per game level, the other once for
 * the whole game.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/core/GameFixture.h"
#include "upgrades/InheritUpgradeBase.h"
#include "upgrades/UpgradeBase.h"

namespace rg::test {
namespace {

// A per-level upgrade that only counts its row refreshes.
class ProbeUpgrade final : public UpgradeBase {
    RG_COMPONENT(ProbeUpgrade)

public:
    int checks = 0;
    void Awake() override {
        UpgradeBase::Awake();
        // Must be set before the start step, which reads the step stored under the game level
        // number plus this key, such as 3_probe.
        prefsKey = "_probe";
    }
    // Does not call the base version, so the base class's own refresh stays out of these tests.
    void Check() override { ++checks; }
};

class ProbeInherit final : public InheritUpgradeBase {
    RG_COMPONENT(ProbeInherit)

public:
    void Awake() override {
        InheritUpgradeBase::Awake();
        // Used as it stands, with no level number in front, so all game levels share one step.
        prefsKey = "_probeInherit";
    }
};

// Entry n is the price of the step from level n, so three prices allow two steps, to level 2 at
// most.
std::shared_ptr<const UpgradeSO> Prices(std::vector<double> p) {
    return std::make_shared<const UpgradeSO>(UpgradeSO{std::move(p)});
}

class UpgradeBaseTest : public GameTest {
protected:
    template <class T>
    T* Add() {
        T* u = GameObject::Create("Upgrade")->AddComponent<T>();
        u->upgradeDB = Prices({100, 200, 300});
        Frames(1);  // start step
        return u;
    }
    void HoldPointer() {
        Input::FeedMouseButton(0, true, Vector2(5, 5));
        Frames(1);
        // A failed ASSERT leaves just this helper; the calling test runs on.
        ASSERT_TRUE(Input::GetMouseButton(0));
    }
};

TEST_F(UpgradeBaseTest, StepIsStoredUnderTheLevelNumber) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetInt("3_probe", 1);
    PlayerPrefs::SetInt("2_probe", 2);  // another level's step
    PlayerPrefs::SetFloat("_gold", 200);
    Boot(3);
    auto* u = Add<ProbeUpgrade>();
    EXPECT_EQ(u->level, 1);
    EXPECT_EQ(u->CurrentPrice(), 200);
    u->Upgrade();
    EXPECT_EQ(u->level, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("3_probe"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("2_probe"), 2);
    EXPECT_EQ(gm()->baseCash, 0) << "gold equal to the price buys the step";
    EXPECT_EQ(PlayerPrefs::GetFloat("_gold"), 0);
}

// Each row breaks one condition and meets the others, so a refusal can be traced to its cause.
struct Refusal {
    const char* name;
    bool tutorial;
    int storedLevel;
    bool pointerHeld;
    double gold;
    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
};

class UpgradeRefusalTest : public UpgradeBaseTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(UpgradeRefusalTest, RefusesSilentlyAndKeepsTheFreeStep) {
    const Refusal& r = GetParam();
    if (r.tutorial) PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetInt("1_probe", r.storedLevel);
    PlayerPrefs::SetInt("_probeInherit", r.storedLevel);
    PlayerPrefs::SetFloat("_gold", r.gold);
    Boot(1);
    auto* u = Add<ProbeUpgrade>();
    auto* inherited = Add<ProbeInherit>();
    if (r.pointerHeld) HoldPointer();
    // True for GoldShort alone. That row must go without the free step and the ad step, since
    // neither needs gold and both would succeed.
    const bool priceRefusal = r.tutorial && r.storedLevel < 2 && !r.pointerHeld;
    u->freeUpgrade = !priceRefusal;  // a free step is refused by everything but the price
    u->Upgrade();
    inherited->Upgrade();
    if (!priceRefusal) inherited->AdsUpgrade();
    EXPECT_EQ(u->level, r.storedLevel);
    EXPECT_EQ(inherited->level, r.storedLevel);
    EXPECT_EQ(u->freeUpgrade, !priceRefusal);
    EXPECT_EQ(gm()->baseCash, r.gold);
    EXPECT_EQ(PlayerPrefs::GetInt("1_probe"), r.storedLevel);
    EXPECT_EQ(PlayerPrefs::GetInt("_probeInherit"), r.storedLevel);
}

// GoldShort stands at level 1, where the step costs 200, so 199.99 is just under. The other rows
// hold 1000, more than any price.
INSTANTIATE_TEST_SUITE_P(Table, UpgradeRefusalTest,
                         ::testing::Values(Refusal{"TutorialNotDone", false, 0, false, 1000},
                                           Refusal{"MaxLevel", true, 2, false, 1000},
                                           Refusal{"PointerHeld", true, 0, true, 1000},
                                           Refusal{"GoldShort", true, 1, false, 199.99}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeBaseTest, FreeStepTakesNoGoldOnce) {
    PlayerPrefs::SetInt("_tutorial", 1);
    Boot(1);
    auto* u = Add<ProbeUpgrade>();
    u->freeUpgrade = true;
    u->Upgrade();
    EXPECT_EQ(u->level, 1);
    EXPECT_FALSE(u->freeUpgrade);
    EXPECT_EQ(gm()->baseCash, 0);
    // The flag is used up, and the step from level 1 costs 200 with no gold at hand.
    u->Upgrade();
    EXPECT_EQ(u->level, 1) << "the next step is paid again";
}

TEST_F(UpgradeBaseTest, FreeStepRefusedUnderAFingerWaitsForTheNextPurchase) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetFloat("_gold", 500);
    Boot(1);
    auto* u = Add<ProbeUpgrade>();
    HoldPointer();
    u->freeUpgrade = true;
    u->Upgrade();
    EXPECT_TRUE(u->freeUpgrade);
    Input::FeedMouseButton(0, false, Vector2(5, 5));
    // The release takes effect with a frame; until then the pointer still counts as held.
    Frames(1);
    u->Upgrade();
    EXPECT_EQ(u->level, 1);
    // A paid step would have left 400, so the kept free step was the one used.
    EXPECT_EQ(gm()->baseCash, 500);
}

TEST_F(UpgradeBaseTest, ASinglePriceMeansTheMaximumFromTheStart) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetFloat("_gold", 500);
    Boot(1);
    auto* u = Add<ProbeUpgrade>();
    auto* inherited = Add<ProbeInherit>();
    // The last level is the number of prices less one, here 0, so even 500 gold or an ad buys
    // nothing. The tables are swapped after the start step, so Upgrade has to look at the current
    // one.
    u->upgradeDB = Prices({10});
    inherited->upgradeDB = Prices({10});
    u->Upgrade();
    inherited->Upgrade();
    inherited->AdsUpgrade();
    EXPECT_EQ(u->level, 0);
    EXPECT_EQ(inherited->level, 0);
    EXPECT_EQ(gm()->baseCash, 500);
    u->upgradeDB = nullptr;
    u->Upgrade();
    EXPECT_EQ(u->level, 0) << "no table: nothing to buy";
}

TEST_F(UpgradeBaseTest, InheritedLevelIsSharedByEveryGameLevel) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetFloat("_gold", 150);
    Boot(2);
    auto* inherited = Add<ProbeInherit>();
    inherited->Upgrade();
    EXPECT_EQ(PlayerPrefs::GetInt("_probeInherit"), 1);
    EXPECT_EQ(gm()->baseCash, 50);
    // The second step costs 200 and 50 gold is left, so only the ad route can take it.
    inherited->AdsUpgrade();  // free
    EXPECT_EQ(inherited->level, 2);
    EXPECT_EQ(gm()->baseCash, 50);
    Open(4);
    EXPECT_EQ(Add<ProbeInherit>()->level, 2);
}

TEST_F(UpgradeBaseTest, CheckAdsCountArmsTheFreeStep) {
    // Booted without the tutorial flag: arming does not depend on it, though taking the step does.
    Boot(1);
    auto* u = Add<ProbeUpgrade>();
    u->requiredAdsCount = 3;
    u->CheckAdsCount(2);
    EXPECT_FALSE(u->freeUpgrade);
    u->CheckAdsCount(3);
    EXPECT_TRUE(u->freeUpgrade);
}

TEST_F(UpgradeBaseTest, PaidStepRefreshesTheHud) {
    PlayerPrefs::SetInt("_tutorial", 1);
    PlayerPrefs::SetFloat("_gold", 1000);
    Boot(1);
    auto* u = Add<ProbeUpgrade>();
    u->Upgrade();
    // 1000 less the price of 100. No frame runs in between, so Upgrade itself brings the text up
    // to date.
    EXPECT_EQ(hud().gold->text(), "$900.0");
}

}  // namespace
}  // namespace rg::test
