/*
 * Shared steps of a trigger handler, with no state of their own: BallOf filters the collider,
 * ShapeOf finds who pays, and PayShape and PlayHitSound carry out the hit.
 */
#include "balls/TrackElement.h"

#include "audio/SoundManager.h"
#include "balls/BallMovement.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace rg {

BallMovement* TrackElement::BallOf(Collider* other) {
    if (!other || !other->CompareTag("Ball")) return nullptr;
    return other->GetComponent<BallMovement>();
}

ObjectManager* TrackElement::ShapeOf(const Component* element, bool& logged) {
    if (auto* shape = element->GetComponentInParent<ObjectManager>(true)) return shape;
    // The flag lives with the caller, so one misplaced element does not silence the error of
    // another.
    if (!logged) {
        logged = true;
        Log::Error(std::string(element->TypeName()) + " on '" + element->gameObject()->name +
                   "' is not inside a shape (no ObjectManager on it or its parents); it ignores balls.");
    }
    return nullptr;
}

// gm may be null, shape may not: callers return early when ShapeOf finds none.
void TrackElement::PayShape(GameManager* gm, ObjectManager* shape, double gold) {
    if (gm) gm->UpdateGold(gold);
    shape->ShowRewardText(gold);
}

void TrackElement::PlayHitSound() {
    if (GameManager::gameVersion != GameVersion::Version1) SoundManager::PlaySound(SoundManager::Sound::Sound2);
}

}  // namespace rg
