#pragma once

#include <vector>

#include "platform/scene/Routine.h"
#include "upgrades/InheritUpgradeBase.h"

namespace rg {

class Button;

// The income bonus kept across levels, with a rewarded 60-second boost that doubles it.
class InheritIncomeUpgrade : public InheritUpgradeBase {
    RG_COMPONENT(InheritIncomeUpgrade)

public:
    Ref<Button> rewardedIncomeButton;
    std::vector<double> extragoldValue;  // bonus in percent by upgrade level
    double extraGoldMulti = 1;           // 2 while a boost runs

    void Awake() override;
    void Start() override;
    void Upgrade() override;
    void AdsUpgrade() override;  // the free-income offer
    void RewardedIncomeClick();  // the boost button
    // The boost: doubled bonus and yellow reward texts for 60 s of game time.
    Routine RewardedIncome();

private:
    void ApplyLevel();
};

}  // namespace rg
