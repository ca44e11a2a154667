#pragma once

#include <cstdint>

#include "achievements/AchievementReward.h"

namespace rg {

// A reward of gold, paid as an ordinary earning through GameManager.UpdateGold.
class AchievementGoldReward final : public AchievementReward {
public:
    explicit AchievementGoldReward(std::int32_t amount) : goldAmount(amount) {}

    void GrantReward() override;
    std::int32_t GetGoldAmount() const { return goldAmount; }

private:
    std::int32_t goldAmount;
};

}  // namespace rg
