/*
 * Reverses a ball, takes one health point and pays, but leaves the ball untouched when no shape is
 * found.
 */
#include "balls/Object9Corner.h"

#include "balls/BallMovement.h"
#include "balls/TrackElement.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"

namespace rg {

void Object9Corner::Awake() {
    _gm = GameManager::Instance();
}

void Object9Corner::OnTriggerEnter(Collider* other) {
    BallMovement* ball = TrackElement::BallOf(other);
    if (!ball) return;
    ObjectManager* shape = TrackElement::ShapeOf(this, _noShapeLogged);
    if (!shape) return;
    // Restarts the refill wait, so hits under half a second apart add up.
    ball->curTime = 0;
    ball->ballHealth -= 1;
    ball->Reverse();
    TrackElement::PayShape(_gm.get(), shape, shape->value);
    TrackElement::PlayHitSound();
}

}  // namespace rg
