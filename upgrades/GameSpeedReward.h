#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace rg {

class BallSpeedUpgrade;
class Button;

// A rewarded 60-second boost that doubles GameManager.gameSpeedMulti: the ball speeds under
// Version2, the tapped time scale under Version3.
class GameSpeedReward : public Component {
    RG_COMPONENT(GameSpeedReward)

public:
    Ref<BallSpeedUpgrade> ballSpeedUpgrade;
    Ref<Button> rewardedSpeedButton;  // not interactable while a boost runs

    // The boost button: a rewarded advertisement, then the boost when it paid.
    void RewardSpeedClick();
    // The boost itself: the multiplier at 2 for 60 s of game time.
    Routine RewardedSpeed();
};

}  // namespace rg
