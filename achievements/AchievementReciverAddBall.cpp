/*
 * Turns a spawned ball's level into a catalogue title and counts one event for it. The
 * subscription lasts only while the component is enabled.
 */
#include "achievements/AchievementReciverAddBall.h"

#include <string>

#include "achievements/AchievementManager.h"
#include "balls/AddBall.h"

namespace rg {

void AchievementReciverAddBall::Awake() { achievementManager = AchievementManager::Instance(); }

void AchievementReciverAddBall::OnEnable() {
    Ref<AchievementReciverAddBall> self(this);
    _ballToken = AddBall::OnBallSpawn.Subscribe([self](int ballLevel) {
        if (self) self->AddBall_OnBallSpawn(ballLevel);
    });
}

void AchievementReciverAddBall::OnDisable() {
    AddBall::OnBallSpawn.Unsubscribe(_ballToken);
    // Zero is the token's value before any subscription.
    _ballToken = 0;
}

void AchievementReciverAddBall::AddBall_OnBallSpawn(int ballLevel) {
    // The first ball comes with the game: there is no achievement for it.
    if (ballLevel < 2 || ballLevel > 10) return;
    // Level 2 gives "Discover Ball 2". The text has to match the catalogue exactly, or the event
    // is ignored.
    if (AchievementManager* m = achievementManager.get())
        m->IncrementAchievementCount("Discover Ball " + std::to_string(ballLevel));
}

}  // namespace rg
