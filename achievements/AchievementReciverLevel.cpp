/*
 * Maps an unlocked level to its achievement while the component is enabled. The listener tests its
 * reference before calling in.
 */
#include "achievements/AchievementReciverLevel.h"

#include <string>

#include "achievements/AchievementManager.h"
#include "core/GameManager.h"

namespace rg {

void AchievementReciverLevel::Awake() { achievementManager = AchievementManager::Instance(); }

void AchievementReciverLevel::OnEnable() {
    Ref<AchievementReciverLevel> self(this);
    _levelToken = GameManager::OnLevelComplite.Subscribe([self](int unlockedLevel) {
        if (self) self->GameManager_OnLevelComplite(unlockedLevel);
    });
}

void AchievementReciverLevel::OnDisable() {
    GameManager::OnLevelComplite.Unsubscribe(_levelToken);
    _levelToken = 0;
}

void AchievementReciverLevel::GameManager_OnLevelComplite(int unlockedLevel) {
    AchievementManager* m = achievementManager.get();
    // The catalogue has level titles for 2 to 5 only.
    if (!m || unlockedLevel < 2 || unlockedLevel > 5) return;
    // Level 3 counts "Discover Level 3" alone; level 5 counts its own title and then the separate
    // last-level record.
    m->IncrementAchievementCount("Discover Level " + std::to_string(unlockedLevel));
    // Level 5 is the last one.
    if (unlockedLevel == 5) m->IncrementAchievementCount("Discover Last Level");
}

}  // namespace rg
