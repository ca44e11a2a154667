/*
 * Forwards the public tween calls to the TweenSystem from Get(), which holds the slots and steps
 * them; nothing is stored here. Transform factories other than the punch pack their end into the
 * engine's four-float Value through Make. The getter and setter factories go through MakeValue,
 * which wraps the caller's typed functions in lambdas that convert to and from Value. The controls
 * at the end pass their arguments on unchanged.
 */
#include "platform/tween/Tweens.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"

namespace rg {

namespace {

using Kind = TweenSystem::Kind;
using Value = TweenSystem::Value;

Value Of(Vector3 v) {
    return {v.x, v.y, v.z, 0};
}

// A single-axis end travels in x whichever axis is meant, and axis (0, 1 or 2) says which
// coordinate it drives: MoveY(t, 3, 1) sends the end {3, 0, 0, 0} with axis 1, not a move to y =
// 0.
Tween Make(const char* what, Kind kind, Transform* t, Vector3 end, float duration, int axis = 0) {
    return TweenSystem::Get().NewTransformTween(what, kind, t, Of(end), duration, axis);
}

// Wraps a typed getter and setter into the engine's four-float form.
template <class T, class ToValue, class FromValue>
Tween MakeValue(const char* what, std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                ToValue toValue, FromValue fromValue) {
    // The functions are not called here but later, by the engine, so an empty one has to be caught
    // now, while `what` can still name the factory in the log. No tween is made then; the caller
    // gets a default Tween.
    if (!getter || !setter) {
        Log::Error(std::string("Tweens::") + what + ": the getter and the setter must both be given");
        return {};
    }
    // Each lambda owns the function moved into it, so the caller's function objects may go away;
    // what they captured by pointer or reference must still outlive the tween. The end uses the
    // same toValue as the getter's result, so both have the same float layout.
    return TweenSystem::Get().NewValueTween(
        what, [g = std::move(getter), toValue] { return toValue(g()); },
        [s = std::move(setter), fromValue](Value v) { s(fromValue(v)); }, toValue(end), duration);
}

}  // namespace

Tween Tweens::Move(Transform* t, Vector3 to, float duration) {
    return Make("Move", Kind::Position, t, to, duration);
}
Tween Tweens::MoveX(Transform* t, float to, float duration) {
    return Make("MoveX", Kind::PositionAxis, t, {to, 0, 0}, duration, 0);
}
Tween Tweens::MoveY(Transform* t, float to, float duration) {
    return Make("MoveY", Kind::PositionAxis, t, {to, 0, 0}, duration, 1);
}
Tween Tweens::MoveZ(Transform* t, float to, float duration) {
    return Make("MoveZ", Kind::PositionAxis, t, {to, 0, 0}, duration, 2);
}
Tween Tweens::LocalMove(Transform* t, Vector3 to, float duration) {
    return Make("LocalMove", Kind::LocalPosition, t, to, duration);
}
Tween Tweens::LocalMoveX(Transform* t, float to, float duration) {
    return Make("LocalMoveX", Kind::LocalPositionAxis, t, {to, 0, 0}, duration, 0);
}
Tween Tweens::LocalMoveY(Transform* t, float to, float duration) {
    return Make("LocalMoveY", Kind::LocalPositionAxis, t, {to, 0, 0}, duration, 1);
}
Tween Tweens::LocalMoveZ(Transform* t, float to, float duration) {
    return Make("LocalMoveZ", Kind::LocalPositionAxis, t, {to, 0, 0}, duration, 2);
}
// The angles go through unconverted, because NewTransformTween expects Euler angles as the end of
// the rotation kinds.
Tween Tweens::Rotate(Transform* t, Vector3 euler, float duration) {
    return Make("Rotate", Kind::Rotation, t, euler, duration);
}
Tween Tweens::LocalRotate(Transform* t, Vector3 euler, float duration) {
    return Make("LocalRotate", Kind::LocalRotation, t, euler, duration);
}
Tween Tweens::Scale(Transform* t, Vector3 to, float duration) {
    return Make("Scale", Kind::LocalScale, t, to, duration);
}
Tween Tweens::Scale(Transform* t, float uniform, float duration) {
    return Make("Scale", Kind::LocalScale, t, {uniform, uniform, uniform}, duration);
}
// Bypasses Make: a punch carries two more parameters, and its vector is an offset from the start
// scale, not an end value.
Tween Tweens::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return TweenSystem::Get().NewPunch(t, punch, duration, vibrato, elasticity);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return MakeValue<float>(
        "To", std::move(getter), std::move(setter), to, duration,
        [](float f) {
            return Value{f, 0, 0, 0};
        },
        [](Value v) { return v.x; });
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float duration) {
    return MakeValue<Vector2>(
        "To", std::move(getter), std::move(setter), to, duration,
        [](Vector2 v) {
            return Value{v.x, v.y, 0, 0};
        },
        [](Value v) {
            return Vector2{v.x, v.y};
        });
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration) {
    return MakeValue<Vector3>(
        "To", std::move(getter), std::move(setter), to, duration, [](Vector3 v) { return Of(v); },
        [](Value v) {
            return Vector3{v.x, v.y, v.z};
        });
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return MakeValue<Color>(
        "To", std::move(getter), std::move(setter), to, duration,
        [](Color c) {
            // Alpha rides in w, so it is tweened along with the other channels. The order must
            // mirror the conversion back below, or channels would swap.
            return Value{c.r, c.g, c.b, c.a};
        },
        [](Value v) {
            return Color{v.x, v.y, v.z, v.w};
        });
}

Sequence Tweens::NewSequence() {
    return TweenSystem::Get().NewSequence();
}

int Tweens::Kill(const Object* target, bool complete) {
    return TweenSystem::Get().KillTarget(target, complete);
}
bool Tweens::IsTweening(const Object* target) {
    return TweenSystem::Get().HasTarget(target);
}
int Tweens::KillAll(bool complete) {
    return TweenSystem::Get().KillAll(complete);
}
void Tweens::SetCapacity(int tweens, int sequences) {
    TweenSystem::Get().SetCapacity(tweens, sequences);
}
int Tweens::capacity() {
    return TweenSystem::Get().capacity();
}
int Tweens::activeCount() {
    return TweenSystem::Get().activeCount();
}
void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    TweenSystem::Get().Update(deltaTime, unscaledDeltaTime);
}

}  // namespace rg
