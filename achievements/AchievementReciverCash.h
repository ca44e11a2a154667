#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace rg {

class AchievementManager;

// Counts the money achievements from the running total of gold earned: every threshold
// reached so far is reported again on each earning.
class AchievementReciverCash : public Component {
    RG_COMPONENT(AchievementReciverCash)

public:
    Ref<AchievementManager> achievementManager;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void GameManager_OnCashErned(double totalCash);

private:
    std::uint64_t _cashToken = 0;
};

}  // namespace rg
