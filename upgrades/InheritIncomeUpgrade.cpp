/*
 * Supplies the Inherited income part as the level's percentage times extraGoldMulti. Steps change
 * the level and the boost changes the multiplier, and both then go through ApplyLevel, so a step
 * taken during a boost is doubled as well. The boost is a routine that suspends for its duration
 * and then undoes its own changes.
 */
#include "upgrades/InheritIncomeUpgrade.h"

#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"  // Button.h needs it complete
#include "upgrades/NewAdsUpgrade.h"

namespace rg {

namespace {
const Color kBoostColor{1, 0.92156863f, 0.015686275f, 1};
const Color kRewardColor{0, 1, 0, 1};
}  // namespace

void InheritIncomeUpgrade::Awake() {
    InheritUpgradeBase::Awake();
    prefsKey = "_inheritIncome";
}

void InheritIncomeUpgrade::Start() {
    InheritUpgradeBase::Start();
    ApplyLevel();
}

void InheritIncomeUpgrade::ApplyLevel() {
    if (level < 0 || level >= static_cast<int>(extragoldValue.size())) {
        Log::Error("InheritIncomeUpgrade: no bonus for upgrade level " + std::to_string(level) +
                   " (extragoldValue has " + std::to_string(extragoldValue.size()) + " entries).");
        return;
    }
    // An entry of 15 is passed as 30 during a boost and as 15 otherwise.
    if (gameManager)
        gameManager->SetIncomePart(GameManager::IncomePart::Inherited,
                                   extraGoldMulti * extragoldValue[static_cast<std::size_t>(level)]);
}

void InheritIncomeUpgrade::Upgrade() {
    if (IsMaxLevel()) return;
    InheritUpgradeBase::Upgrade();
    ApplyLevel();
}

void InheritIncomeUpgrade::AdsUpgrade() {
    if (IsMaxLevel()) return;
    Ref<InheritIncomeUpgrade> self(this);
    Ads::Get().ShowRewarded([self](bool rewarded) {
        if (!rewarded || !self) return;
        self->InheritUpgradeBase::AdsUpgrade();
        if (auto* offers = self->GetComponent<NewAdsUpgrade>()) offers->adsAgain();
        self->ApplyLevel();
    });
}

void InheritIncomeUpgrade::RewardedIncomeClick() {
    Ref<InheritIncomeUpgrade> self(this);
    Ads::Get().ShowRewarded([self](bool rewarded) {
        if (rewarded && self) self->StartRoutine(self->RewardedIncome());
    });
}

Routine InheritIncomeUpgrade::RewardedIncome() {
    // Disabled until the wait ends, so that this button cannot start an overlapping boost, whose
    // multiplier the first one to finish would reset to 1.
    if (rewardedIncomeButton) rewardedIncomeButton->SetInteractable(false);
    extraGoldMulti = 2;
    ApplyLevel();
    if (gameManager) gameManager->prizeCanvasTextColor = kBoostColor;
    if (auto* offers = GetComponent<NewAdsUpgrade>()) offers->adsAgain();
    co_await WaitSeconds(60);
    if (rewardedIncomeButton) rewardedIncomeButton->SetInteractable(true);
    extraGoldMulti = 1;
    // Resetting the multiplier is not enough: the game manager was given the finished product, so
    // it must be sent again.
    ApplyLevel();
    if (gameManager) gameManager->prizeCanvasTextColor = kRewardColor;
}

}  // namespace rg
