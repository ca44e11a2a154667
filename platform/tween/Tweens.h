#pragma once

#include <functional>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace rg {

class Object;
class Transform;

// The tween engine's front door: factory functions that start tweens, and the controls that
// act on many tweens at once. Every factory returns a Tween handle (see Tween.h) and starts
// the tween at once; its start value is read on its first frame (for a tween inside a
// sequence: when the sequence reaches it). Durations are in seconds of scaled game time.
//
//     Tweens::Move(transform, target, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
//     Tweens::Scale(transform, 1.15f, 0.1f).OnComplete([t] { Tweens::Scale(t, 1, 0.5f); });
//     Tweens::Kill(transform);   // every tween of that object, no completion callbacks
//
// The engine advances all tweens once per frame after Update and the routines, by the scaled
// frame time (a time scale of 0 stops them) or, with SetUpdate(true), by the unscaled one.
// A tween whose target has been destroyed dies silently: no more values, no callback.
// Callbacks may start, kill or complete any tween, themselves included.
// Fades and anchored-position tweens of UI widgets are in UiTweens.h.
class Tweens {
public:
    // World position.
    static Tween Move(Transform* transform, Vector3 to, float duration);
    static Tween MoveX(Transform* transform, float to, float duration);
    static Tween MoveY(Transform* transform, float to, float duration);
    static Tween MoveZ(Transform* transform, float to, float duration);
    // Local position.
    static Tween LocalMove(Transform* transform, Vector3 to, float duration);
    static Tween LocalMoveX(Transform* transform, float to, float duration);
    static Tween LocalMoveY(Transform* transform, float to, float duration);
    static Tween LocalMoveZ(Transform* transform, float to, float duration);
    // World and local rotation to Euler angles in degrees, the shortest way (at most half a turn).
    static Tween Rotate(Transform* transform, Vector3 eulerAngles, float duration);
    static Tween LocalRotate(Transform* transform, Vector3 eulerAngles, float duration);
    // Local scale.
    static Tween Scale(Transform* transform, Vector3 to, float duration);
    static Tween Scale(Transform* transform, float uniform, float duration);
    // Shakes the local scale around its start value: first toward start + punch, then
    // `vibrato` half swings alternating away (scaled by elasticity, 0 to 1) and toward it,
    // shrinking to nothing; it ends exactly on the start value. Linear ease unless set.
    static Tween PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);

    // Any value reached through a getter and a setter. Give the tween a target (SetTarget)
    // when the setter touches a scene object, so that it dies with it.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);

    static Sequence NewSequence();

    // Kills every tween whose target is `target`; a GameObject or its Transform stands for
    // the whole object (every tween of any of its components). Tweens inside a sequence
    // stop, the sequence goes on. With complete = true the free tweens complete first.
    // Returns how many tweens were killed.
    static int Kill(const Object* target, bool complete = false);
    // Whether a live tween or sequence has `target` as its target (a GameObject or its
    // Transform: any part of the object), as Kill would find it.
    static bool IsTweening(const Object* target);
    // Kills every tween and sequence. Returns how many were running.
    static int KillAll(bool complete = false);
    // Preallocates room for that many tweens and sequences so that play allocates nothing;
    // more may be started all the same (the pool grows).
    static void SetCapacity(int tweens, int sequences);
    // Slots the pool holds now (never less than the capacity set).
    static int capacity();
    // Tweens and sequences running on their own (not counting those inside sequences).
    static int activeCount();

    // Advances every tween; the engine calls it each frame. Tests and benchmarks may call it.
    static void Update(float deltaTime, float unscaledDeltaTime);
};

}  // namespace rg
