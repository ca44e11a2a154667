/*
 * Holds the level, the price lookup and the two upgrade steps that the inherited upgrades share. A
 * derived class sets prefsKey in Awake(), and Start() then loads the level under it. A successful
 * step raises the level, saves it at once and refreshes the buttons.
 */
#include "upgrades/InheritUpgradeBase.h"

#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "screens/UIManager.h"

namespace rg {

void InheritUpgradeBase::Awake() {
    gameManager = GameManager::Instance();
    uiManager = UIManager::Instance();
}

void InheritUpgradeBase::Start() {
    level = PlayerPrefs::GetInt(prefsKey, 0);
}

double InheritUpgradeBase::CurrentPrice() const {
    if (!upgradeDB || level < 0 || level >= static_cast<int>(upgradeDB->upgradePrice.size())) return 0;
    return upgradeDB->upgradePrice[static_cast<std::size_t>(level)];
}

bool InheritUpgradeBase::IsMaxLevel() const {
    // With 5 prices the highest level is 4: level 3 can still step up, level 4 cannot.
    return !upgradeDB || level + 1 >= static_cast<int>(upgradeDB->upgradePrice.size());
}

void InheritUpgradeBase::Upgrade() {
    if (!PlayerPrefs::HasKey(StoredKeys::tutorial) || IsMaxLevel() || Input::GetMouseButton(0)) return;
    // Read before the level rises, so the player pays the price of the level being left.
    const double price = CurrentPrice();
    if (!gameManager || gameManager->baseCash < price) return;
    gameManager->Payment(price);
    ++level;
    PlayerPrefs::SetInt(prefsKey, level);
    if (uiManager) {
        uiManager->CheckButtons();
        uiManager->NewCheckButtonsVersion();
    }
}

void InheritUpgradeBase::AdsUpgrade() {
    if (!PlayerPrefs::HasKey(StoredKeys::tutorial) || IsMaxLevel() || Input::GetMouseButton(0)) return;
    ++level;
    PlayerPrefs::SetInt(prefsKey, level);
    if (uiManager) {
        uiManager->CheckButtons();
        uiManager->NewCheckButtonsVersion();
    }
}

}  // namespace rg
