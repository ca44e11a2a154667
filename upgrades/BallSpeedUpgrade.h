#pragma once

#include <optional>
#include <vector>

#include "upgrades/InheritUpgradeBase.h"

namespace rg {

// The ball speed kept across levels: sets the speed of every live ball from a table. Only
// the Version2 game has it; under every other variant the object does nothing at all.
class BallSpeedUpgrade : public InheritUpgradeBase {
    RG_COMPONENT(BallSpeedUpgrade)

public:
    std::vector<float> ballSpeedValues;  // ball speed by upgrade level

    void Awake() override;
    void Start() override;
    void Upgrade() override;
    void AdsUpgrade() override;  // the free ball-speed offer
    // Sets every ball in GameManager.balls to the speed of the level times the speed boost.
    void UpdateBallSpeeds();
    // The speed of the level times the speed boost, which every new ball takes too; nothing
    // outside Version2 or for a level without a speed.
    std::optional<float> BallSpeed() const;
};

}  // namespace rg
