/*
 * Turns the current upgrade level into a speed from ballSpeedValues and writes it into the
 * BallMovement of the balls the game manager lists. Start, a bought step and a rewarded free step
 * all end in UpdateBallSpeeds, so balls already in play follow the level at once. Outside Version2
 * each method returns before it changes anything.
 */
#include "upgrades/BallSpeedUpgrade.h"

#include <string>

#include "balls/BallMovement.h"
#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "upgrades/NewAdsUpgrade.h"

namespace rg {

namespace {
bool Active() {
    return GameManager::gameVersion == GameVersion::Version2;
}
}  // namespace

void BallSpeedUpgrade::Awake() {
    if (!Active()) return;
    InheritUpgradeBase::Awake();
    prefsKey = "_ballSpeedUpgrade";
}

void BallSpeedUpgrade::Start() {
    if (!Active()) return;
    InheritUpgradeBase::Start();
    UpdateBallSpeeds();
}

std::optional<float> BallSpeedUpgrade::BallSpeed() const {
    // With five speeds in the table, levels 0 to 4 pass; level 5 gives nullopt instead of reading
    // past the end.
    if (!Active() || !gameManager || level < 0 || level >= static_cast<int>(ballSpeedValues.size()))
        return std::nullopt;
    return ballSpeedValues[static_cast<std::size_t>(level)] * gameManager->gameSpeedMulti;
}

void BallSpeedUpgrade::UpdateBallSpeeds() {
    if (!Active() || !gameManager) return;
    const std::optional<float> speed = BallSpeed();
    if (!speed) {
        Log::Error("BallSpeedUpgrade: no ball speed for upgrade level " + std::to_string(level) +
                   " (ballSpeedValues has " + std::to_string(ballSpeedValues.size()) + " entries).");
        return;
    }
    for (const Ref<GameObject>& ball : gameManager->balls)
        if (auto* movement = ball ? ball->GetComponent<BallMovement>() : nullptr) movement->ballSpeed = *speed;
}

void BallSpeedUpgrade::Upgrade() {
    if (!Active() || IsMaxLevel()) return;
    InheritUpgradeBase::Upgrade();
    // A refused step still pushes the unchanged speed.
    UpdateBallSpeeds();
}

void BallSpeedUpgrade::AdsUpgrade() {
    if (!Active() || IsMaxLevel()) return;
    Ref<BallSpeedUpgrade> self(this);
    Ads::Get().ShowRewarded([self](bool rewarded) {
        if (!rewarded || !self) return;
        // The qualified name skips virtual dispatch; a plain AdsUpgrade() would enter this
        // override again and ask for another advertisement.
        self->InheritUpgradeBase::AdsUpgrade();
        if (auto* offers = self->GetComponent<NewAdsUpgrade>()) offers->adsAgain();
        self->UpdateBallSpeeds();
    });
}

}  // namespace rg
