/*
 * Passes each timeline call to the shared TweenSystem, which does the checking and logging, and
 * returns the same handle for chaining.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/TweenSystem.h"

namespace rg {

Sequence& Sequence::Append(Tween tween) {
    // The time 0 goes unread: with the last argument true, TweenSystem works out the start itself.
    TweenSystem::Get().Insert(*this, 0, tween, false, true);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    TweenSystem::Get().Insert(*this, 0, tween, true, true);
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    TweenSystem::Get().Insert(*this, atTime, tween, false, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenSystem::Get().InsertInterval(*this, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenSystem::Get().InsertCallback(*this, 0, true, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    TweenSystem::Get().InsertCallback(*this, atTime, false, std::move(callback));
    return *this;
}

}  // namespace rg
