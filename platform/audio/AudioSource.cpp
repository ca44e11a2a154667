/*
 * Starts and stops sounds on the audio backend under this source's id and keeps its own countdown
 * of how long they last. Play and PlayOneShot first pass CanPlay, then set the remaining times
 * that Update reduces each frame. The backend is never asked whether a sound has ended, so the
 * playing state rests on the registered clip lengths.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/scene/Time.h"

namespace rg {

AudioBackend::SourceId AudioSource::NextId() {
    static AudioBackend::SourceId next = 0;
    return ++next;
}

AudioSource::AudioSource() : _id(NextId()) {}

// The copy gets its own id, so its backend calls do not affect the original. Playback state is
// left out: a copy of a playing source starts idle.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      _id(NextId()),
      _volume(other._volume),
      _mute(other._mute) {}

void AudioSource::SetVolume(float volume) {
    if (!std::isfinite(volume)) return;
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_clipPlaying) AudioBackend::Current().SetSourceVolume(_id, HeardVolume());
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_clipPlaying) AudioBackend::Current().SetSourceVolume(_id, HeardVolume());
}

bool AudioSource::CanPlay() const {
    if (gameObject() && gameObject()->isTemplate()) return false;  // templates are only copied
    if (enabled() && (!gameObject() || gameObject()->activeInHierarchy())) return true;
    Log::Warning("AudioSource on \"" + (gameObject() ? gameObject()->name : std::string("?")) +
                 "\" cannot play while disabled");
    return false;
}

void AudioSource::Play() {
    // A clip of zero length is not started, even when it should loop.
    if (!clip || clip->length <= 0 || !CanPlay()) return;
    _clipPlaying = true;
    _clipRemaining = clip->length;
    AudioBackend::Current().StartSource(_id, *clip, HeardVolume(), loop);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !CanPlay()) return;
    // The scale has no upper limit here; a non-finite one counts as 1.
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    AudioBackend::Current().PlayOneShot(_id, *oneShot, HeardVolume() * scale);
    // Overlapping one-shots share one countdown, which keeps the longest: with 2 s left, a new 0.5
    // s sound leaves it at 2.
    _oneShotRemaining = std::max(_oneShotRemaining, oneShot->length);
}

void AudioSource::Stop() {
    if (!isPlaying()) return;
    _clipPlaying = false;
    _clipRemaining = 0;
    _oneShotRemaining = 0;
    AudioBackend::Current().StopSource(_id);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    if (AudioListener::pause()) return;
    // Frame times do not add up exactly (ten frames of 0.1 s leave a trace of a 1 s clip);
    // what is left below a tenth of a millisecond counts as ended.
    constexpr float kSlack = 1e-4f;
    const float dt = Time::unscaledDeltaTime();
    if (_oneShotRemaining > 0) {
        _oneShotRemaining -= dt;
        if (_oneShotRemaining <= kSlack) _oneShotRemaining = 0;
    }
    // A looping clip is not counted down and plays until Stop.
    if (_clipPlaying && !loop) {
        _clipRemaining -= dt;
        if (_clipRemaining <= kSlack) _clipPlaying = false;
    }
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace rg
