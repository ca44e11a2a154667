/*
 * Selects the backend that audio calls reach, falling back to a silent one.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/SilentAudioBackend.h"

namespace rg {

AudioBackend*& AudioBackend::Installed() {
    static AudioBackend* installed = nullptr;
    return installed;
}

AudioBackend& AudioBackend::Current() {
    if (AudioBackend* b = Installed()) return *b;
    static SilentAudioBackend silent;
    return silent;
}

void AudioBackend::SetCurrent(AudioBackend* backend) {
    Installed() = backend;
    if (backend) {
        // AudioListener sends changes only to the backend current at that moment, so a newly
        // installed one must be given the present values.
        backend->SetListenerVolume(AudioListener::volume());
        backend->SetListenerPaused(AudioListener::pause());
    }
}

}  // namespace rg
