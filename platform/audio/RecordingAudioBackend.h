#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace rg {

// Remembers every call, for tests.
class RecordingAudioBackend final : public AudioBackend {
public:
    enum class Kind { OneShot, Start, Stop, SourceVolume, ListenerVolume, ListenerPause };
    struct Call {
        Kind kind;
        SourceId source = 0;
        std::string clip;     // OneShot and Start
        float volume = 0;     // OneShot, Start, SourceVolume and ListenerVolume
        bool loop = false;    // Start
        bool paused = false;  // ListenerPause
    };

    void PlayOneShot(SourceId source, const AudioClip& clip, float volume) override;
    void StartSource(SourceId source, const AudioClip& clip, float volume, bool loop) override;
    void StopSource(SourceId source) override;
    void SetSourceVolume(SourceId source, float volume) override;
    void SetListenerVolume(float volume) override;
    void SetListenerPaused(bool paused) override;

    const std::vector<Call>& calls() const { return _calls; }
    int Count(Kind kind) const;
    // The calls of one kind, in order.
    std::vector<Call> Of(Kind kind) const;
    void Clear() { _calls.clear(); }

private:
    std::vector<Call> _calls;
};

}  // namespace rg
