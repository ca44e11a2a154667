/*
 * Runs one countdown at a time and ends it by placing a balloon under this object's transform.
 * Start() opens the first round, and the balloon calls ReSpawnBalloon() for the next one when it
 * goes.
 */
#include "upgrades/BonusShapeSpawner.h"

#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "upgrades/RewardBalloon.h"

namespace rg {

void BonusShapeSpawner::Start() {
    ReSpawnBalloon();
}

void BonusShapeSpawner::ReSpawnBalloon() {
    curTime = cooldownTime;
    // A second countdown beside a running one would tick twice as fast and make two balloons.
    StopRoutine(_countdown);
    _countdown = StartRoutine(Countdown());
}

Routine BonusShapeSpawner::Countdown() {
    co_await WaitUntil([] { return PlayerPrefs::HasKey(StoredKeys::tutorial); });
    while (curTime > 0) {
        // Subtracts before it waits, so a cooldownTime of 2.5 takes three one-second waits (1.5,
        // 0.5, -0.5).
        curTime -= 1;
        co_await GetWait(1);
    }
    _countdown = {};
    SpawnBonusShape();
}

const WaitSeconds& BonusShapeSpawner::GetWait(float time) {
    auto it = waitDictionary.find(time);
    if (it == waitDictionary.end()) it = waitDictionary.emplace(time, WaitSeconds(time)).first;
    // Later insertions into a std::map do not move its elements, so this reference stays valid.
    return it->second;
}

void BonusShapeSpawner::SpawnBonusShape() {
    if (!shapeBalloonTemplate) {
        Log::Error("BonusShapeSpawner has no balloon template.");
        return;
    }
    GameObject* balloon = GameObject::Instantiate(shapeBalloonTemplate.get(), transform());
    auto* reward = balloon->GetComponent<RewardBalloon>();
    if (!reward) {
        Log::Error("BonusShapeSpawner: the balloon template has no RewardBalloon.");
        return;
    }
    // The new balloon knows no shape until this call hands it one.
    reward->ShapeActive(GameManager::Instance()->GetMaxObjectIndex(), objectSpawn.get());
}

}  // namespace rg
