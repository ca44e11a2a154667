#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace rg {

class AchievementManager;

// Counts the ball achievements from the level of each ball bought.
class AchievementReciverAddBall : public Component {
    RG_COMPONENT(AchievementReciverAddBall)

public:
    Ref<AchievementManager> achievementManager;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void AddBall_OnBallSpawn(int ballLevel);

private:
    std::uint64_t _ballToken = 0;
};

}  // namespace rg
