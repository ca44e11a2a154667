#pragma once

#include <vector>

#include "upgrades/UpgradeBase.h"

namespace rg {

// The per-level income bonus, bought after an interstitial advertisement.
class Income final : public UpgradeBase {
    RG_COMPONENT(Income)

public:
    std::vector<double> extragoldValue;  // bonus in percent by upgrade level

    void Awake() override;
    void Start() override;
    void Upgrade() override;  // the income button
    void ADSUpgrade();        // the free-income offer
    void Check() override;

private:
    // The bonus and the row of the level reached.
    void ApplyLevel();
};

}  // namespace rg
