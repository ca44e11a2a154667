/*
 * Handles a ball entering a road: it lines the ball up, resets its timer, takes one health, picks
 * one of two turns and pays the shape. A collider that is no ball, or a road outside a shape, ends
 * the handler before anything changes.
 */
#include "balls/TriangeleRoad.h"

#include "balls/BallMovement.h"
#include "balls/TrackElement.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"

namespace rg {

void TriangeleRoad::Awake() {
    _gm = GameManager::Instance();
}

void TriangeleRoad::OnTriggerEnter(Collider* other) {
    BallMovement* ball = TrackElement::BallOf(other);
    if (!ball) return;
    ObjectManager* shape = TrackElement::ShapeOf(this, _noShapeLogged);
    if (!shape) return;

    Transform* b = ball->transform();
    // A shape lifted out of its socket has no socket to line the ball up with.
    if (Transform* socket = shape->transform()->parent()) {
        const Vector3 centre = socket->position();
        Vector3 p = b->position();
        // Levels 1 and 7 correct x only, 4 and 9 only y; on other levels the ball stays where it
        // entered.
        if (shape->level == 1 || shape->level == 7) p.x = centre.x;
        if (shape->level == 4 || shape->level == 9) p.y = centre.y;
        b->SetPosition(p);
    }
    ball->curTime = 0;
    ball->ballHealth -= 1;
    b->SetLocalEulerAngles(Vector3::zero());
    if (ball->direction == _ballDirection) {
        ball->direction = _Direction;
        ball->rotationDirection = -_DirectionRot;
    } else {
        ball->direction = _reverseDirection;
        ball->rotationDirection = -_reverseDirectionRot;
    }
    TrackElement::PayShape(_gm.get(), shape, shape->value);
    TrackElement::PlayHitSound();
}

}  // namespace rg
