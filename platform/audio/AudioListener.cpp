/*
 * Keeps the global volume and pause flag and forwards each accepted change to the current backend,
 * so both hold the same values.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"

namespace rg {

void AudioListener::SetVolume(float volume) {
    if (!std::isfinite(volume)) return;
    _volume = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend::Current().SetListenerVolume(_volume);
}

void AudioListener::SetPause(bool paused) {
    _paused = paused;
    AudioBackend::Current().SetListenerPaused(paused);
}

}  // namespace rg
