/*
 * Keeps an effect's clock and play state: Play restarts them, Stop records when emission ended,
 * and Update finishes the effect and applies its stop action.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/scene/Time.h"

namespace rg {

void ParticleSystem::Play() {
    _playing = true;
    _stopping = false;
    _time = 0;
    ++_playCount;
}

void ParticleSystem::Stop(bool clear) {
    if (!_playing) return;
    if (clear) {
        // Ends at once, without running stopAction.
        _playing = false;
        _stopping = false;
        return;
    }
    _stopping = true;
    _stopTime = _time;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (!_playing) return;
    _time += Time::deltaTime();
    // The last particle dies a lifetime after emission ends.
    float emissionEnd = _stopping ? _stopTime : (loop ? -1 : duration);
    // A negative end means endless looping. With duration 1 and lifetime 1 the effect finishes at
    // 2; stopped at 0.4, at 1.4.
    if (emissionEnd < 0 || _time < emissionEnd + startLifetime) return;
    _playing = false;
    _stopping = false;
    if (stopAction == StopAction::Disable)
        gameObject()->SetActive(false);
    else if (stopAction == StopAction::Destroy)
        Object::Destroy(gameObject());
}

}  // namespace rg
