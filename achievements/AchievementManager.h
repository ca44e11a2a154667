#pragma once

#include <memory>
#include <string>
#include <vector>

#include "achievements/Achievement.h"
#include "platform/scene/Singleton.h"

namespace rg {

class AchievementPanel;
class AchievementCupAnimation;

// Owns the achievement catalogue of a scene: applies the stored progress, decides which
// achievements are offered now, counts events, pays claims, stores the whole progress after
// every change and runs the claim indicator (markers shown, cups shaking) while a reward waits.
class AchievementManager : public Singleton<AchievementManager> {
    RG_COMPONENT(AchievementManager)

public:
    static inline const std::string AchievementSaveKey = "AchievementSaveData";
    // A stored record that did not read whole is kept under this key, so that nothing of it
    // is lost when the next save replaces it.
    static inline const std::string AchievementDamagedKey = "AchievementSaveData_damaged";
    // How many sprites the catalogue takes from achievementIcons.
    static constexpr int kIconCount = 24;

    Ref<AchievementPanel> achievementPanel;
    std::vector<Ref<AchievementCupAnimation>> achievementCupAnimations;  // the two claim markers
    std::vector<Ref<GameObject>> achievementCups;                        // the two cups that shake
    // The catalogue in catalogue order, and the part of it offered now (same records). Both
    // are rebuilt when the manager is created.
    std::vector<std::shared_ptr<Achievement>> allAchievements;
    std::vector<std::shared_ptr<Achievement>> currentAchievements;
    // 0..13 shapes 1..14, 14..22 balls 2..10, 23 the money and level achievements.
    std::vector<std::string> achievementIcons;

    void Awake() override;
    void Start() override;

    void IncrementAchievementCount(const std::string& title);
    void ClaimAchievementReward(const std::string& title);
    // Starts or stops the claim indicator: it runs while a current achievement is claimable.
    void CheckAchievementInfo();
    std::vector<std::shared_ptr<Achievement>>& GetCurrentAchievements() { return currentAchievements; }

    // The claim indicator's loop is running.
    bool indicatorRunning() const { return static_cast<bool>(_animationLoop); }

    void RemapRefs(const RefRemap& remap) override;

private:
    void InitializeAchievements();
    void LoadAchievementProgress();
    void SaveAchievementProgress();
    void UpdateCurrentAchievements();
    // Shakes both cups every 3 seconds until stopped.
    Routine AnimationLoop();
    // The first record with exactly that title, or null.
    std::shared_ptr<Achievement> FindAchievement(const std::string& title) const;

    RoutineHandle _animationLoop;
};

}  // namespace rg
