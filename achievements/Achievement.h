#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "achievements/AchievementReward.h"

namespace rg {

// One milestone of the catalogue. Its title is its identity everywhere. Everyone reads it;
// only its own operations change it, and it only moves forward: achieved, then rewarded.
class Achievement {
public:
    Achievement(std::string title, std::string achievementIcon, std::shared_ptr<AchievementReward> reward,
                std::int32_t targetCount);

    const std::string& Title() const { return _title; }
    // The sprite's name.
    const std::string& AchievementIcon() const { return _achievementIcon; }
    AchievementReward* Reward() const { return _reward.get(); }
    std::int32_t CurrentCount() const { return _currentCount; }
    std::int32_t TargetCount() const { return _targetCount; }
    bool IsAchieved() const { return _isAchieved; }
    bool IsRewarded() const { return _isRewarded; }
    // The steps before and after this one in its series; null when it has none. The records
    // of a series belong to the same catalogue and live as long as it does.
    Achievement* PreviousAchievement() const { return _previousAchievement; }
    Achievement* NextAchievement() const { return _nextAchievement; }

    void SetPreviousAchievement(Achievement* previousAchievement) { _previousAchievement = previousAchievement; }
    // Links both ways: this step's next, and the next step's previous.
    void SetNextAchievement(Achievement* nextAchievement);

    // Counts one event; an achieved record ignores it.
    void IncrementCount();
    void SetAchieved(bool achieved) { _isAchieved = achieved; }
    void SetRewarded(bool rewarded) { _isRewarded = rewarded; }
    void SetCurrentCount(std::int32_t count) { _currentCount = count; }

    // Pays the reward once: only when achieved and not yet rewarded.
    void ClaimReward();

private:
    std::string _title;
    std::string _achievementIcon;
    std::shared_ptr<AchievementReward> _reward;
    std::int32_t _currentCount = 0;
    std::int32_t _targetCount;
    bool _isAchieved = false;
    bool _isRewarded = false;
    Achievement* _previousAchievement = nullptr;
    Achievement* _nextAchievement = nullptr;
};

}  // namespace rg
