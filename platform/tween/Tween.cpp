/*
 * Forwards each handle call to the one TweenSystem, which looks the slot up by index and
 * generation every time. The handle holds no tween data, so its copies act on the same tween, and
 * a setter returns *this whether or not the change was accepted.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenSystem.h"

namespace rg {

bool Tween::IsActive() const {
    return TweenSystem::Get().IsActive(*this);
}
bool Tween::IsPlaying() const {
    return TweenSystem::Get().IsPlaying(*this);
}

Tween& Tween::SetEase(Ease ease) {
    TweenSystem::Get().SetEase(*this, ease);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenSystem::Get().SetLoops(*this, loops, type);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenSystem::Get().SetDelay(*this, seconds);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenSystem::Get().SetRelative(*this, relative);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    TweenSystem::Get().SetUpdate(*this, unscaledTime);
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    TweenSystem::Get().SetTarget(*this, target);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // Unlike the other setters, this one is accepted for a tween inside a sequence too.
    TweenSystem::Get().SetOnComplete(*this, std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    // For a tween inside a sequence, complete is ignored.
    TweenSystem::Get().Kill(*this, complete);
}
void Tween::Complete() {
    TweenSystem::Get().Complete(*this);
}
void Tween::Pause() {
    TweenSystem::Get().SetPaused(*this, true);
}
void Tween::Play() {
    TweenSystem::Get().SetPaused(*this, false);
}
float Tween::Duration(bool includeLoops) const {
    return TweenSystem::Get().Duration(*this, includeLoops);
}

}  // namespace rg
