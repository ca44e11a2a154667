/*
 * Acts by zeroing ballHealth alone, so effect, list removal and replacement stay with
 * BallMovement::DestroyBall.
 */
#include "balls/BallKill.h"

#include "balls/BallMovement.h"
#include "platform/physics/Collider.h"

namespace rg {

void BallKill::OnTriggerEnter(Collider* other) {
    if (!other || !other->CompareTag("Ball")) return;
    if (auto* ball = other->GetComponent<BallMovement>()) ball->ballHealth = 0;
}

}  // namespace rg
