#pragma once

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace rg {

// Plays the game's sounds through SDL2_mixer. A clip is the WAV file <data>/audio/<name>.wav,
// loaded on first use; a clip without a file logs once and plays nothing. Every sound plays
// on a mixer channel; a source remembers its channels so that it can stop and re-volume them.
class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the audio device; false with a message when there is none (the game then stays
    // silent). audioDir is the folder of the WAV files.
    bool Open(const std::string& audioDir, std::string& error);
    bool isOpen() const { return _open; }

    // Registers every WAV file of the folder as an AudioClip by its name, with its length.
    int RegisterClips();
    // Length in seconds of a clip's file, or 0 when there is none.
    float ClipLength(const std::string& name);

    void PlayOneShot(SourceId source, const AudioClip& clip, float volume) override;
    void StartSource(SourceId source, const AudioClip& clip, float volume, bool loop) override;
    void StopSource(SourceId source) override;
    void SetSourceVolume(SourceId source, float volume) override;
    void SetListenerVolume(float volume) override;
    void SetListenerPaused(bool paused) override;

private:
    struct Channel {
        SourceId source = 0;
        Mix_Chunk* chunk = nullptr;
        float volume = 0;
        bool main = false;  // the source's own clip, not a one-shot
    };
    Mix_Chunk* Chunk(const std::string& name);
    int Play(SourceId source, Mix_Chunk* chunk, float volume, bool loop, bool main);
    // Whether a channel still plays what we started on it.
    bool Live(int channel) const;
    void ApplyVolume(int channel);

    bool _open = false;
    std::string _dir;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;  // nullptr: no such file
    std::vector<Channel> _channels;
    float _listenerVolume = 1;
    bool _paused = false;
};

}  // namespace rg
