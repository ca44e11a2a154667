#pragma once

#include <functional>

#include "platform/tween/Tween.h"

namespace rg {

// A handle to a timeline of tweens, pauses and callbacks, made by Tweens::NewSequence().
//
//     Sequence s = Tweens::NewSequence();
//     s.Append(Tweens::LocalRotate(pin, swing, 0.37f)).Append(Tweens::LocalRotate(pin, rest, 0.15f));
//     s.AppendCallback([this] { collider->SetEnabled(true); });
//
// A tween put into a sequence belongs to it: the sequence alone moves it, kills it and
// completes it. Items are added before the sequence's first frame; it runs linearly in time
// (each nested tween keeps its own ease). Items at the same instant run in the order added.
// A nested tween's completion callback runs each time the sequence passes its end.
class Sequence : public Tween {
public:
    Sequence() = default;

    // Adds the tween at the current end of the sequence.
    Sequence& Append(Tween tween);
    // Adds the tween at the start time of the item added last, so that both run together.
    Sequence& Join(Tween tween);
    // Adds the tween at a given time from the sequence's start.
    Sequence& Insert(float atTime, Tween tween);
    // Lengthens the sequence by a pause.
    Sequence& AppendInterval(float seconds);
    // Runs the callback when the sequence reaches its current end.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    // The Tween setters, returning the sequence so that chains go on.
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetUpdate(bool unscaledTime) {
        Tween::SetUpdate(unscaledTime);
        return *this;
    }
    Sequence& SetTarget(const Object* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }

private:
    friend class TweenSystem;
    Sequence(std::uint32_t index, std::uint32_t generation) : Tween(index, generation) {}
};

}  // namespace rg
