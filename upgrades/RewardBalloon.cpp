/*
 * Carries one shape index from the spawner to the board. ShapeActive() stores it, and
 * BalloonClick() spends it once the advertisement has paid. Both ways of removing the balloon
 * restart the spawner first, because it is found through this object's parent.
 */
#include "upgrades/RewardBalloon.h"

#include <string>

#include "board/ObjectSpawn.h"
#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "upgrades/BonusShapeSpawner.h"

namespace rg {

void RewardBalloon::ShapeActive(int index, ObjectSpawn* spawn) {
    // Stored before the picture lookup, so a missing picture does not stop the reward.
    shapeIndex = index;
    objectSpawn = spawn;
    GameObject* pictures = gameObject()->ChildObject(0);
    GameObject* picture = pictures ? pictures->ChildObject(index) : nullptr;
    if (!picture) {
        Log::Error("RewardBalloon has no picture for shape index " + std::to_string(index) + ".");
        return;
    }
    picture->SetActive(true);
}

void RewardBalloon::BalloonClick() {
    Ref<RewardBalloon> self(this);
    Ads::Get().ShowRewarded([self](bool rewarded) {
        if (!rewarded || !self) return;  // the balloon stays and can be tapped again
        // A negative index falls back to the first shape.
        if (self->shapeIndex < 0) self->shapeIndex = 0;
        if (self->objectSpawn) self->objectSpawn->BonusSpawn(self->shapeIndex);
        self->RestartSpawner();
        Destroy(self->gameObject());
    });
}

void RewardBalloon::DestroyBalloon() {
    RestartSpawner();
    Destroy(gameObject());
}

void RewardBalloon::RestartSpawner() {
    Transform* parent = transform()->parent();
    // Without a parent that has a BonusShapeSpawner, no new countdown starts.
    if (auto* spawner = parent ? parent->gameObject()->GetComponent<BonusShapeSpawner>() : nullptr)
        spawner->ReSpawnBalloon();
}

}  // namespace rg
