#include "upgrades/OfflineProgressUpgrade.h"

#include "core/GameCurrencyFormatter.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/ads/Ads.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "upgrades/NewAdsUpgrade.h"

namespace rg {

void OfflineProgressUpgrade::Awake() {
    InheritUpgradeBase::Awake();
    prefsKey = "_offlineProgress";
    _quitHook = Application::AddQuitHook(this, [this] { OnApplicationQuit(); });
    // A tab shown again after a long hide pays the time away as a start does.
    _resumeHook = Application::AddResumeHook(this, [this] { CheckPrize(); });
}

void OfflineProgressUpgrade::Start() {
    InheritUpgradeBase::Start();
    CheckPrize();
}

void OfflineProgressUpgrade::OnDestroy() {
    Application::RemoveHook(_quitHook);
    Application::RemoveHook(_resumeHook);
}

void OfflineProgressUpgrade::OnApplicationQuit() {
    // A prize still on the panel keeps its absence stored, to be offered at the next start.
    if (PlayerPrefs::HasKey(StoredKeys::tutorial) && !_prizeOffered)
        PlayerPrefs::SetString(lastLoginKey, DateTime::Now().ToString());
}

void OfflineProgressUpgrade::CheckPrize() {
    // Before the tutorial is done there is no absence to pay: a quit time left in a store
    // without the tutorial flag is wiped by the tutorial's start.
    if (!PlayerPrefs::HasKey(lastLoginKey) || !PlayerPrefs::HasKey(StoredKeys::tutorial)) return;
    const std::string stored = PlayerPrefs::GetString(lastLoginKey);
    const std::optional<DateTime> lastLogin = DateTime::TryParse(stored);
    if (!lastLogin) {
        Log::Warning("OfflineProgressUpgrade: the stored " + lastLoginKey + " \"" + stored +
                     "\" is not a date and time; no offline prize.");
        return;
    }
    // Whole hours, truncated toward zero: a clock set back gives a negative count.
    const std::int64_t hours = DateTime::Now().SecondsSince(*lastLogin) / 3600;
    if (hours < 1) return;
    if (level < 0 || level >= static_cast<int>(progressVal.size())) {
        Log::Error("OfflineProgressUpgrade: no hourly rate for upgrade level " + std::to_string(level) +
                   " (progressVal has " + std::to_string(progressVal.size()) + " entries).");
        return;
    }
    prizeVal = progressVal[static_cast<std::size_t>(level)] * static_cast<double>(hours);
    _prizeOffered = true;
    if (offlinePanel) offlinePanel->SetActive(true);
    // The panel shows what collecting credits: the earning's scaling included.
    if (goldText)
        goldText->SetText(
            GameCurrencyFormatter::GetCurrencyString(gameManager ? gameManager->CreditedGold(prizeVal) : prizeVal));
    Time::SetTimeScale(0);
}

void OfflineProgressUpgrade::Upgrade() {
    // The base repeats these tests and adds its own for the tutorial and a held mouse button.
    if (IsMaxLevel() || !gameManager || gameManager->baseCash < CurrentPrice()) return;
    InheritUpgradeBase::Upgrade();
}

void OfflineProgressUpgrade::AdsUpgrade() {
    if (IsMaxLevel()) return;
    Ref<OfflineProgressUpgrade> self(this);
    Ads::Get().ShowRewarded([self](bool rewarded) {
        if (!rewarded || !self) return;
        self->InheritUpgradeBase::AdsUpgrade();
        if (auto* offers = self->GetComponent<NewAdsUpgrade>()) offers->adsAgain();
    });
}

void OfflineProgressUpgrade::Collect() {
    if (gameManager) gameManager->UpdateGold(prizeVal);
    // The absence is paid: it ends now, so that no later start pays it again.
    if (_prizeOffered) PlayerPrefs::SetString(lastLoginKey, DateTime::Now().ToString());
    _prizeOffered = false;
    if (offlinePanel) offlinePanel->SetActive(false);
    Time::SetTimeScale(1);
}

void OfflineProgressUpgrade::AdsCollect() {
    // Doubles the stored prize before the usual payout, so 350 is paid as 700.
    prizeVal *= 2;
    Collect();
}

}  // namespace rg
