/*
 * Sets the shared gameSpeedMulti to 2 after a rewarded advertisement, waits, and sets it back to
 * 1. Balls hold a copied speed, so under Version2 it is pushed to them after both changes;
 * TapSpeed reads the multiplier in its own Update().
 */
#include "upgrades/GameSpeedReward.h"

#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"  // Button.h needs it complete
#include "upgrades/BallSpeedUpgrade.h"
#include "upgrades/NewAdsUpgrade.h"

namespace rg {

namespace {
void SetMulti(float multi) {
    if (GameManager* gm = GameManager::Instance()) gm->gameSpeedMulti = multi;
}
}  // namespace

void GameSpeedReward::RewardSpeedClick() {
    Ref<GameSpeedReward> self(this);
    Ads::Get().ShowRewarded([self](bool rewarded) {
        if (rewarded && self) self->StartRoutine(self->RewardedSpeed());
    });
}

Routine GameSpeedReward::RewardedSpeed() {
    if (rewardedSpeedButton) rewardedSpeedButton->SetInteractable(false);
    // Has to come before UpdateBallSpeeds(), which multiplies by this value.
    SetMulti(2);
    if (GameManager::gameVersion == GameVersion::Version2 && ballSpeedUpgrade) ballSpeedUpgrade->UpdateBallSpeeds();
    if (auto* offers = GetComponent<NewAdsUpgrade>()) offers->adsAgain();
    co_await WaitSeconds(60);
    if (rewardedSpeedButton) rewardedSpeedButton->SetInteractable(true);
    SetMulti(1);
    if (GameManager::gameVersion == GameVersion::Version2 && ballSpeedUpgrade) ballSpeedUpgrade->UpdateBallSpeeds();
}

}  // namespace rg
