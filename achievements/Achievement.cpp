/*
 * Keeps one record's progress flags and its links to neighbouring steps. The flags gate each
 * other: events count until the record is achieved, and ClaimReward pays only from that state.
 */
#include "achievements/Achievement.h"

#include <utility>

namespace rg {

Achievement::Achievement(std::string title, std::string achievementIcon, std::shared_ptr<AchievementReward> reward,
                         std::int32_t targetCount)
    : _title(std::move(title)),
      _achievementIcon(std::move(achievementIcon)),
      _reward(std::move(reward)),
      _targetCount(targetCount) {}

void Achievement::SetNextAchievement(Achievement* nextAchievement) {
    _nextAchievement = nextAchievement;
    if (nextAchievement) nextAchievement->_previousAchievement = this;
}

void Achievement::IncrementCount() {
    if (_isAchieved) return;
    ++_currentCount;
    // With a target of 1, the first event takes the count from 0 to 1 and the record is achieved
    // at once.
    if (_currentCount >= _targetCount) _isAchieved = true;
}

void Achievement::ClaimReward() {
    if (!_isAchieved || _isRewarded || !_reward) return;
    _reward->GrantReward();
    _isRewarded = true;
}

}  // namespace rg
