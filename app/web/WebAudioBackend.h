#pragma once

#include <string>

#include "platform/audio/AudioBackend.h"

namespace rg {

// Plays the game's sounds through the page's Web Audio context. A clip is the WAV file
// <data>/audio/<name>.wav of the page's file system, decoded by the browser on first use.
// Browsers start sound only after a user gesture: until the first tap or key the context
// waits, and what was asked of it meanwhile is not played (music starts with the next clip).
class WebAudioBackend final : public AudioBackend {
public:
    explicit WebAudioBackend(std::string audioDir);

    // Registers every WAV file of the folder as an AudioClip by its name, with its length.
    int RegisterClips();

    void PlayOneShot(SourceId source, const AudioClip& clip, float volume) override;
    void StartSource(SourceId source, const AudioClip& clip, float volume, bool loop) override;
    void StopSource(SourceId source) override;
    void SetSourceVolume(SourceId source, float volume) override;
    void SetListenerVolume(float volume) override;
    void SetListenerPaused(bool paused) override;

    // Seconds of sound in a PCM WAV file's bytes, or 0 when they are not one.
    static float WavSeconds(const std::string& bytes);

private:
    std::string Path(const std::string& clip) const;

    std::string _dir;
    float _listenerVolume = 1;
    bool _paused = false;
};

}  // namespace rg
