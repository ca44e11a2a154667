#pragma once

namespace rg {

// What claiming an achievement pays.
class AchievementReward {
public:
    virtual ~AchievementReward() = default;
    virtual void GrantReward() = 0;
};

}  // namespace rg
