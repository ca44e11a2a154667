#include "achievements/AchievementGoldReward.h"

#include "core/GameManager.h"

namespace rg {

void AchievementGoldReward::GrantReward() {
    // The unscaled amount: UpdateGold applies the income bonus and the multiplier itself.
    GameManager::Instance()->UpdateGold(static_cast<float>(goldAmount));
}

}  // namespace rg
