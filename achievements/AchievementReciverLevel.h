#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace rg {

class AchievementManager;

// Counts the level achievements from the highest level unlocked by a level purchase.
class AchievementReciverLevel : public Component {
    RG_COMPONENT(AchievementReciverLevel)

public:
    Ref<AchievementManager> achievementManager;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void GameManager_OnLevelComplite(int unlockedLevel);

private:
    std::uint64_t _levelToken = 0;
};

}  // namespace rg
