/*
 * Accepts each audio call and discards it, keeping no state, so code that drives a backend runs
 * unchanged when there is no sound.
 */
#pragma once

#include "platform/audio/AudioBackend.h"

namespace rg {

// Plays nothing.
class SilentAudioBackend final : public AudioBackend {
public:
    void PlayOneShot(SourceId, const AudioClip&, float) override {}
    void StartSource(SourceId, const AudioClip&, float, bool) override {}
    void StopSource(SourceId) override {}
    void SetSourceVolume(SourceId, float) override {}
    void SetListenerVolume(float) override {}
    void SetListenerPaused(bool) override {}
};

}  // namespace rg
