#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "upgrades/UpgradeSO.h"

namespace rg {

class GameManager;
class UIManager;

// The per-level upgrade family: its level belongs to the game level being played and is
// stored under the level number followed by prefsKey ("3_income").
class UpgradeBase : public Component {
public:
    Ref<GameManager> _gm;
    Ref<UIManager> _ui;
    int level = 0;
    std::shared_ptr<const UpgradeSO> upgradeDB;
    std::string prefsKey;
    int requiredAdsCount = 0;
    bool freeUpgrade = false;

    void Awake() override;
    void Start() override;
    // One paid or free step; refuses silently (see the .cpp for the rules).
    virtual void Upgrade();
    void CheckAdsCount(int count);
    // Refreshes this purchase's HUD row with the price at the current level.
    virtual void Check() = 0;

    // The price at the current level (0 with an empty table).
    double CurrentPrice() const;
    // level + 1 reaches the length of the price table: the last step is reached (also true
    // without a table, so nothing is ever read past its end).
    bool IsMaxLevel() const;
    std::string StoredKey() const;
};

}  // namespace rg
