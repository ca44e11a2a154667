/*
 * Turns a ball back, takes one health point and restarts its refill wait, without needing a shape.
 */
#include "balls/ReverseRoad.h"

#include "balls/BallMovement.h"
#include "balls/TrackElement.h"

namespace rg {

void ReverseRoad::OnTriggerEnter(Collider* other) {
    BallMovement* ball = TrackElement::BallOf(other);
    if (!ball) return;
    ball->curTime = 0;
    ball->ballHealth -= 1;
    ball->Reverse();
    TrackElement::PlayHitSound();
}

}  // namespace rg
