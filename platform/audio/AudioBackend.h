#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace rg {

// What makes the sound: the silent one (headless, tests), a recording one (tests) or the
// mixer of the windowed front end. Volumes are 0..1 and exclude the listener volume, which
// the backend applies on top.
class AudioBackend {
public:
    using SourceId = std::uint64_t;

    virtual ~AudioBackend() = default;

    // Plays a clip once on top of whatever the source plays.
    virtual void PlayOneShot(SourceId source, const AudioClip& clip, float volume) = 0;
    // Starts the source's own clip from the beginning, once or looping (music), in place of
    // the clip it played before; its one-shots go on.
    virtual void StartSource(SourceId source, const AudioClip& clip, float volume, bool loop) = 0;
    // Stops everything the source plays, its one-shots included.
    virtual void StopSource(SourceId source) = 0;
    virtual void SetSourceVolume(SourceId source, float volume) = 0;
    virtual void SetListenerVolume(float volume) = 0;
    virtual void SetListenerPaused(bool paused) = 0;

    // The backend in use; the silent one until another is set.
    static AudioBackend& Current();
    // Installs a backend (not owned) and hands it the listener's volume and pause;
    // nullptr returns to the silent backend.
    static void SetCurrent(AudioBackend* backend);

private:
    static AudioBackend*& Installed();
};

}  // namespace rg
