#pragma once

#include <vector>

#include "upgrades/InheritUpgradeBase.h"

namespace rg {

// Tapping the board speeds the whole game up: each tap raises the tap speed toward a maximum
// (an upgrade kept across levels), the speed sinks back to rest frame by frame, and while
// it is above rest the global time scale follows it. Only the Version3 game has it.
class TapSpeed final : public InheritUpgradeBase {
    RG_COMPONENT(TapSpeed)

public:
    float _maxSpeed = 3;
    float _clickSpeed = 1;    // added by one tap: a third of the maximum
    float _downSpeed = 0.01f; // taken each frame: the maximum over 300
    float _minSpeed = 1;      // the resting speed
    float _speed = 1;
    std::vector<float> speedValues;  // the maximum tap speed by upgrade level

    void Awake() override;
    void Start() override;
    void Update() override;
    void Upgrade() override;
    // The maximum, the tap step and the decay of the current level.
    void UpdateSpeedParameters();
};

}  // namespace rg
