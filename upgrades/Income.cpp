/*
 * Passes the level's percentage from extragoldValue to the game manager as the Level income part,
 * then refreshes the price shown. Both kinds of step run inside an advertisement callback: the
 * button's after an interstitial, the free one only when the reward was granted. ApplyLevel comes
 * after the base step because it reads the level that step leaves behind.
 */
#include "upgrades/Income.h"

#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "screens/UIManager.h"
#include "upgrades/AdsUpgrade.h"

namespace rg {

void Income::Awake() {
    UpgradeBase::Awake();
    prefsKey = "_income";
}

void Income::Start() {
    UpgradeBase::Start();
    ApplyLevel();
}

void Income::ApplyLevel() {
    if (level >= 0 && level < static_cast<int>(extragoldValue.size())) {
        if (_gm) _gm->SetIncomePart(GameManager::IncomePart::Level, extragoldValue[static_cast<std::size_t>(level)]);
    } else {
        // The income part keeps its previous value here, but the price is still refreshed below.
        Log::Error("Income: no bonus for upgrade level " + std::to_string(level) + " (extragoldValue has " +
                   std::to_string(extragoldValue.size()) + " entries).");
    }
    Check();
}

void Income::Check() {
    if (_ui) _ui->IncomeText(CurrentPrice());
}

void Income::Upgrade() {
    if (IsMaxLevel() || !PlayerPrefs::HasKey(StoredKeys::tutorial)) return;
    Ref<Income> self(this);
    Ads::Get().ShowInterstitial(
        [self] {
            if (!self) return;
            // Both paths share this flag, so each sets it before the base step; otherwise a true
            // left by a free offer would carry into this one.
            self->freeUpgrade = false;
            self->UpgradeBase::Upgrade();
            self->ApplyLevel();
        },
        -1, false);
}

void Income::ADSUpgrade() {
    if (IsMaxLevel()) return;
    Ref<Income> self(this);
    Ads::Get().ShowRewarded([self](bool rewarded) {
        if (!rewarded || !self) return;
        self->freeUpgrade = true;
        self->UpgradeBase::Upgrade();
        self->ApplyLevel();
        if (auto* offers = self->GetComponent<AdsUpgrade>()) offers->adsAgain();
    });
}

}  // namespace rg
