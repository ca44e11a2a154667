/*
 * Takes a rolling ball off the board and brings it back to the pipe's slots. In Version1 the ball
 * is tweened round the pipe's corners, starting at the stretch that _holeType names, and
 * SetParentForBall adds the final move into a slot. In other versions TeleportBall hides that
 * journey and hands the ball to PipeManager after a short wait. Both ways reset the pipe manager's
 * _curTime when the ball arrives.
 */
#include "balls/PipeHole.h"

#include "balls/BallMovement.h"
#include "balls/PipeManager.h"
#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace rg {

namespace {
constexpr float kMove = 0.44f;  // one straight stretch of the pipe
}

void PipeHole::Awake() {
    _pipeManager = PipeManager::Instance();
}

// A later starting stretch means a shorter path: Up_Right_Down_Left_Up takes 4 * 0.44 + 0.01 +
// 0.44 = 2.21 s, Up just 0.45 s. Keep this in step with the tweens built in OnTriggerEnter.
float PipeHole::PathDuration(HoleMovementType type) {
    if (type == HoleMovementType::None) return 0;
    const int stretches = static_cast<int>(HoleMovementType::Up) - static_cast<int>(type);
    return stretches * kMove + 0.01f + kMove;  // the stretches, then across and up into the slot
}

void PipeHole::OnTriggerEnter(Collider* other) {
    if (!other || !other->CompareTag("Ball")) return;
    GameObject* ballObject = other->gameObject();
    auto* ball = ballObject->GetComponent<BallMovement>();
    if (!ball || !ball->isOutPipe) return;
    // Clearing the flag stops BallMovement from rolling the ball against the tweens, and makes a
    // second trigger entry return early.
    ball->isOutPipe = false;
    if (auto* collider = ballObject->GetComponent<SphereCollider>()) collider->SetTrigger(true);

    if (GameManager::gameVersion != GameVersion::Version1) {
        if (auto* renderer = ballObject->GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
        StartRoutine(TeleportBall(Ref<GameObject>(ballObject)));
        return;
    }

    // Parenting briefly to the hole snaps the ball to its centre; it is then detached with its
    // world position kept, since the corner moves use world coordinates.
    Transform* t = ballObject->transform();
    t->SetParent(transform(), true);
    t->SetLocalPosition(Vector3::zero());
    t->SetParent(nullptr, true);

    Sequence sequence = Tweens::NewSequence();
    sequence.SetTarget(t);  // a destroyed ball takes its path with it
    const int first = static_cast<int>(_holeType);
    // A stage runs when it is at or after the hole's own type: Down_Left_Up (3) skips the first
    // two and runs down, left and up. None is 0 and would pass every comparison, so it is excluded
    // by name.
    auto stage = [&](HoleMovementType step) {
        return _holeType != HoleMovementType::None && first <= static_cast<int>(step);
    };
    if (stage(HoleMovementType::Up_Right_Down_Left_Up))
        if (const GameObject* c = Corner(3))
            sequence.Append(Tweens::MoveY(t, c->transform()->position().y + 0.15f, kMove).SetEase(Ease::Linear));
    if (stage(HoleMovementType::Right_Down_Left_Up))
        if (const GameObject* c = Corner(2))
            sequence.Append(Tweens::MoveX(t, c->transform()->position().x + 0.1f, kMove).SetEase(Ease::Linear));
    if (stage(HoleMovementType::Down_Left_Up))
        if (const GameObject* c = Corner(1))
            sequence.Append(Tweens::MoveY(t, c->transform()->position().y - 0.1f, kMove).SetEase(Ease::Linear));
    if (stage(HoleMovementType::Left_Up))
        if (const GameObject* c = Corner(0))
            sequence.Append(Tweens::MoveX(t, c->transform()->position().x, kMove).SetEase(Ease::Linear));
    if (stage(HoleMovementType::Up)) SetParentForBall(ballObject, sequence);

    Ref<PipeManager> pipe = _pipeManager;
    sequence.AppendCallback([pipe, sequence]() mutable {
        if (pipe) pipe->_curTime = 0;
        sequence.Kill();
    });
}

// The slot is chosen when the callback runs, not when the path is built, because other balls may
// fill slots meanwhile. The callback must come before the two local moves: their target 0 means
// the slot's centre only once the ball is its child.
void PipeHole::SetParentForBall(GameObject* ball, Sequence& sequence) {
    Ref<GameObject> ref(ball);
    Ref<PipeManager> pipe = _pipeManager;
    Sequence seq = sequence;
    sequence.AppendCallback([ref, pipe, seq]() mutable {
        if (!ref || !pipe) return;
        if (GameObject* slot = pipe->GetFirstEmptySlot()) {
            ref->transform()->SetParent(slot->transform(), true);
            return;
        }
        // Every slot is taken: the ball waits at the end of the pipe for the first free one,
        // and the last moves, which are relative to a slot, are dropped.
        pipe->PutInSlot(ref.get());
        pipe->_curTime = 0;
        seq.Kill();
    });
    Transform* t = ball->transform();
    sequence.Append(Tweens::LocalMoveX(t, 0, 0.01f).SetEase(Ease::Linear));
    sequence.Append(Tweens::LocalMoveY(t, 0, kMove).SetEase(Ease::Linear));
}

// The error is logged once per hole, not for every ball; the caller then adds no tween, so the
// path is shorter than PathDuration says.
const GameObject* PipeHole::Corner(int index) {
    const GameObject* corner =
        _pipeManager ? _pipeManager->_pipeCorners[static_cast<std::size_t>(index)].get() : nullptr;
    if (!corner && !_missingCornerLogged) {
        _missingCornerLogged = true;
        Log::Error("PipeHole '" + gameObject()->name + "': the pipe has no corner " + std::to_string(index) +
                   "; balls skip that stretch.");
    }
    return corner;
}

// Holds a Ref because the ball may be destroyed during the wait, hence the second check after it.
Routine PipeHole::TeleportBall(Ref<GameObject> ball) {
    if (ball)
        if (auto* movement = ball->GetComponent<BallMovement>()) movement->isOutPipe = false;
    co_await WaitSeconds(0);
    if (!ball) co_return;
    if (_pipeManager) {
        _pipeManager->_curTime = 0;
        ball->transform()->SetParent(nullptr, true);
        _pipeManager->PutInSlot(ball.get());
    }
}

}  // namespace rg
