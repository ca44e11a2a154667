/*
 * Answers a ball entering the trigger by swinging the flap out and back, adding pinVal to the gold
 * and showing the reward.
 */
#include "balls/FinishPin.h"

#include "balls/BallMovement.h"
#include "balls/PrizeCanvasText.h"
#include "balls/TrackElement.h"
#include "core/GameManager.h"
#include "platform/tween/Tweens.h"

namespace rg {

void FinishPin::Awake() {
    _gm = GameManager::Instance();
}

void FinishPin::Start() {
    startRot = transform()->localEulerAngles();
    sequence = Tweens::NewSequence();
}

void FinishPin::OnTriggerEnter(Collider* other) {
    if (!TrackElement::BallOf(other)) return;
    // A flip lasts 0.52 s (0.37 out, 0.15 back), so another ball can arrive midway. Returning to
    // startRot, read once in Start, keeps a restarted flip from drifting.
    if (sequence.IsPlaying()) sequence.Kill();
    sequence = Tweens::NewSequence();
    sequence.Append(Tweens::LocalRotate(transform(), Vector3{0, 180, 60}, 0.37f));
    sequence.Append(Tweens::LocalRotate(transform(), startRot, 0.15f));
    if (_gm) _gm->UpdateGold(pinVal);
    ShowRewardText(pinVal);
    TrackElement::PlayHitSound();
}

void FinishPin::ShowRewardText(double val) {
    PrizeCanvasText::Show(_gm.get(), this, transform()->position(), val);
}

}  // namespace rg
