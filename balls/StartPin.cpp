/*
 * Pays for a ball that enters and flips the flap. The hit switches the flap's own collider off,
 * then gold, text and sound follow at once while the tween plays. The tween's closing callback
 * switches the collider on again, which keeps a second flip from starting midway.
 */
#include "balls/StartPin.h"

#include "balls/BallMovement.h"
#include "balls/PrizeCanvasText.h"
#include "balls/TrackElement.h"
#include "core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace rg {

void StartPin::Awake() {
    _gm = GameManager::Instance();
}

void StartPin::OnTriggerEnter(Collider* other) {
    BallMovement* ball = TrackElement::BallOf(other);
    if (!ball) return;
    Collider* own = GetComponent<Collider>();
    if (own) own->SetEnabled(false);
    const Vector3 back = transform()->localEulerAngles();
    const Vector3 flip = ball->direction.x > 0 ? Vector3{0, 180, 60} : Vector3{0, 180, 120};
    // The callback runs later, so it holds a Ref and checks that the collider still exists.
    Ref<Collider> ownRef(own);
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalRotate(transform(), flip, 0.37f));
    s.Append(Tweens::LocalRotate(transform(), back, 0.15f));
    s.AppendCallback([ownRef] {
        if (ownRef) ownRef->SetEnabled(true);
    });
    if (_gm) _gm->UpdateGold(pinVal);
    ShowRewardText(pinVal);
    TrackElement::PlayHitSound();
}

void StartPin::ShowRewardText(double val) {
    PrizeCanvasText::Show(_gm.get(), this, transform()->position(), val);
}

}  // namespace rg
