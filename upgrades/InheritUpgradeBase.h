#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "upgrades/UpgradeSO.h"

namespace rg {

class GameManager;
class UIManager;

// The inherited upgrade family: one level for the whole game, stored under prefsKey.
class InheritUpgradeBase : public Component {
public:
    Ref<GameManager> gameManager;
    Ref<UIManager> uiManager;
    int level = 0;
    std::shared_ptr<const UpgradeSO> upgradeDB;
    std::string prefsKey;

    void Awake() override;
    void Start() override;
    virtual void Upgrade();
    // One free step (the derived classes show a rewarded advertisement first).
    virtual void AdsUpgrade();

    // The price at the current level (0 without a table).
    double CurrentPrice() const;
    // level + 1 reaches the length of the price table (also true without a table).
    bool IsMaxLevel() const;
};

}  // namespace rg
