/*
 * Runs one upgrade's purchase cycle: the level is loaded from preferences at start, checked
 * against the price table, paid for or taken free, then saved back. Awake must run before Upgrade,
 * since a paid step is refused without the game manager.
 */
#include "upgrades/UpgradeBase.h"

#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerPrefs.h"
#include "screens/UIManager.h"

namespace rg {

void UpgradeBase::Awake() {
    _gm = GameManager::Instance();
    _ui = UIManager::Instance();
}

void UpgradeBase::Start() {
    level = PlayerPrefs::GetInt(StoredKey(), 0);
}

std::string UpgradeBase::StoredKey() const {
    // Falls back to the singleton so the key can be built before Awake has filled _gm.
    const GameManager* gm = _gm ? _gm.get() : GameManager::Instance();
    return StoredKeys::PerLevel(gm->curLevel, prefsKey);
}

double UpgradeBase::CurrentPrice() const {
    if (!upgradeDB || level < 0 || level >= static_cast<int>(upgradeDB->upgradePrice.size())) return 0;
    return upgradeDB->upgradePrice[static_cast<std::size_t>(level)];
}

// With three prices, level 2 is the last: 2 + 1 >= 3.
bool UpgradeBase::IsMaxLevel() const {
    return !upgradeDB || level + 1 >= static_cast<int>(upgradeDB->upgradePrice.size());
}

void UpgradeBase::CheckAdsCount(int count) {
    freeUpgrade = count >= requiredAdsCount;
}

void UpgradeBase::Upgrade() {
    if (!PlayerPrefs::HasKey(StoredKeys::tutorial)) return;
    if (IsMaxLevel()) return;
    if (Input::GetMouseButton(0)) return;  // a finger on the screen: the tap was meant for the board
    // Consumed only after the refusals above, so a rejected call keeps the free step.
    if (freeUpgrade) {
        freeUpgrade = false;
    } else {
        // Read before level rises, because entry i prices the step from i to i + 1.
        const double price = CurrentPrice();
        if (!_gm || _gm->baseCash < price) return;
        _gm->Payment(price);
    }
    ++level;
    PlayerPrefs::SetInt(StoredKey(), level);
    if (_ui) _ui->CheckButtons();
}

}  // namespace rg
