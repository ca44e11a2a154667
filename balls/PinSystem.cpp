/*
 * Charges a passing ball one health point, pays the shape and either swings the pin or turns the
 * ball. Start saves the rest angles that later swings return to. Trigger-stay and trigger-exit
 * reports from neighbouring shapes set isActive, which decides whether OnTriggerEnter does
 * anything.
 */
#include "balls/PinSystem.h"

#include "balls/BallMovement.h"
#include "balls/TrackElement.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace rg {

void PinSystem::Awake() {
    _gm = GameManager::Instance();
}

void PinSystem::Start() {
    startRot = transform()->localEulerAngles();
    sequence = Tweens::NewSequence();
}

void PinSystem::OnTriggerEnter(Collider* other) {
    if (!isActive) return;
    BallMovement* ball = TrackElement::BallOf(other);
    if (!ball || !ball->isOutPipe) return;
    ObjectManager* shape = TrackElement::ShapeOf(this, _noShapeLogged);
    if (!shape) return;

    ball->curTime = 0;
    ball->ballHealth -= 1;
    // A pin direction of (-1, 0, 0) meets a ball travelling (1, 0, 0) head-on; other directions,
    // from behind included, swing the pin.
    if (ball->direction == -_pinDirection) {
        ball->Reverse();  // head-on: the pin stays where it is
    } else {
        if (sequence.IsPlaying()) sequence.Kill();
        sequence = Tweens::NewSequence();
        sequence.Append(Tweens::LocalRotate(transform(), GetAnimRotate(ball->direction), 0.37f));
        sequence.Append(Tweens::LocalRotate(transform(), startRot, 0.15f));
    }
    TrackElement::PayShape(_gm.get(), shape, shape->value);
    TrackElement::PlayHitSound();
}

// The last return serves a pin pointing down. Ball directions not named take the second angle, so
// an up pin turns to z 150 for a ball going right and z 210 otherwise, 30 degrees either side of
// 180.
Vector3 PinSystem::GetAnimRotate(Vector3 ballDirection) const {
    if (_pinDirection == Vector3::left())
        return ballDirection == Vector3::down() ? Vector3{90, -30, -90} : Vector3{90, 30, -90};
    if (_pinDirection == Vector3::right())
        return ballDirection == Vector3::down() ? Vector3{90, 30, 90} : Vector3{90, -30, 90};
    if (_pinDirection == Vector3::up())
        return ballDirection == Vector3::right() ? Vector3{90, 0, 150} : Vector3{90, 0, 210};
    return ballDirection == Vector3::right() ? Vector3{90, 0, 30} : Vector3{90, 0, -30};
}

const GameObject* PinSystem::OwnShape() const {
    GameObject* parent = gameObject()->ParentObject();
    // Without a parent _ownShapeFor stays empty, so the search runs again on each call.
    if (!_ownShapeFor || _ownShapeFor.get() != parent) {
        const auto* shape = GetComponentInParent<ObjectManager>(true);
        _ownShape = shape ? shape->gameObject() : parent;
        _ownShapeFor = parent;
    }
    return _ownShape.get();
}

bool PinSystem::IsNeighbour(Collider* other) const {
    // The own shape, in every report, is ruled out before the tag is compared.
    return other && other->gameObject() != OwnShape() && other->CompareTag("Object");
}

// Repeated stay reports hide the pin again if one of two neighbours leaves and OnTriggerExit has
// just shown it.
void PinSystem::OnTriggerStay(Collider* other) {
    if (!IsNeighbour(other)) return;
    SetShown(false);
    isActive = false;
}

void PinSystem::OnTriggerExit(Collider* other) {
    if (!IsNeighbour(other)) return;
    SetShown(true);
    isActive = true;
}

// Child 0 stays active and just stops drawing, while child 1 is switched off whole.
void PinSystem::SetShown(bool shown) {
    if (GameObject* mesh = gameObject()->ChildObject(0))
        if (auto* renderer = mesh->GetComponent<MeshRenderer>()) renderer->SetEnabled(shown);
    if (GameObject* part = gameObject()->ChildObject(1)) part->SetActive(shown);
}

}  // namespace rg
