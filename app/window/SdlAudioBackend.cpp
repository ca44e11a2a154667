/*
 * Loads WAV files on demand and plays them on a fixed set of mixer channels, keeping a record per
 * channel of who started what and how loud. Open has to succeed first; until then chunk lookups
 * give null and nothing plays. Both ways of starting a sound go through Chunk and then Play, which
 * fills the record. The stop and volume calls search these records by source, and Live tells them
 * whether a record still matches what the mixer is playing.
 */
#include "app/window/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

#include "platform/audio/AudioClips.h"
#include "platform/core/Log.h"

namespace rg {

namespace {
constexpr int kChannels = 32;
}

SdlAudioBackend::~SdlAudioBackend() {
    // A failed Open has already undone its own subsystem start, so there is nothing to release
    // here.
    if (!_open) return;
    // Channels stop before their chunks are freed, because the mixer reads the samples straight
    // from chunk memory.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : _chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open(const std::string& audioDir, std::string& error) {
    _dir = audioDir;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    // One record per mixer channel, at the same index. Before Open the list is empty, so the loops
    // over it do nothing.
    _channels.assign(kChannels, {});
    _open = true;
    return true;
}

Mix_Chunk* SdlAudioBackend::Chunk(const std::string& name) {
    if (!_open) return nullptr;
    if (auto it = _chunks.find(name); it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::string path = _dir + "/" + name + ".wav";
    if (!name.empty() && name.find("..") == std::string::npos) chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) Log::Warning("Audio: no sound file for clip \"" + name + "\" (" + path + "); it plays silently");
    // A failed load is stored as nullptr too, so later requests neither try the disk nor log
    // again.
    _chunks.emplace(name, chunk);
    return chunk;
}

float SdlAudioBackend::ClipLength(const std::string& name) {
    Mix_Chunk* c = Chunk(name);
    if (!c) return 0;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0) return 0;
    // Loaded chunks are in the device's format, so its spec gives the length: at 44100 Hz in
    // 16-bit stereo a frame is 4 bytes, and 88200 bytes are 22050 frames or 0.5 s.
    int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return bytesPerFrame > 0 ? static_cast<float>(c->alen) / bytesPerFrame / freq : 0;
}

int SdlAudioBackend::RegisterClips() {
    int n = 0;
    std::error_code ec;
    // A folder that cannot be read gives an empty range and a count of 0. ClipLength loads each
    // file, so Open must come first.
    for (const auto& entry : std::filesystem::directory_iterator(_dir, ec)) {
        if (entry.path().extension() != ".wav") continue;
        std::string name = entry.path().stem().string();
        float length = ClipLength(name);
        if (length > 0 && AudioClips::Register(name, length)) ++n;
    }
    return n;
}

bool SdlAudioBackend::Live(int ch) const {
    // A finished channel still reports its last chunk, so Mix_Playing has to be asked as well.
    return _channels[ch].chunk && Mix_Playing(ch) && Mix_GetChunk(ch) == _channels[ch].chunk;
}

void SdlAudioBackend::ApplyVolume(int ch) {
    // A sound at 0.75 with the listener at 0.5 gives 0.375, which is 48 of the mixer's 128 steps.
    float v = std::clamp(_channels[ch].volume * _listenerVolume, 0.0f, 1.0f);
    Mix_Volume(ch, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

int SdlAudioBackend::Play(SourceId source, Mix_Chunk* chunk, float volume, bool loop, bool main) {
    if (!_open || !chunk) return -1;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: the oldest one-shot makes room.
        for (int i = 0; i < kChannels && ch < 0; ++i)
            if (!_channels[i].main) {
                Mix_HaltChannel(i);
                ch = Mix_PlayChannel(i, chunk, loop ? -1 : 0);
            }
        if (ch < 0) return -1;
    }
    _channels[ch] = {source, chunk, volume, main};
    ApplyVolume(ch);
    // A sound begun during a pause waits with the others until Mix_Resume(-1).
    if (_paused) Mix_Pause(ch);
    return ch;
}

void SdlAudioBackend::PlayOneShot(SourceId source, const AudioClip& clip, float volume) {
    Play(source, Chunk(clip.name), volume, false, false);
}

void SdlAudioBackend::StartSource(SourceId source, const AudioClip& clip, float volume, bool loop) {
    // Only the source's main clip gives way; its one-shots play on. The old clip ends even when
    // the new one has no file.
    for (int ch = 0; ch < static_cast<int>(_channels.size()); ++ch)
        if (_channels[ch].source == source && _channels[ch].main && Live(ch)) {
            Mix_HaltChannel(ch);
            _channels[ch] = {};
        }
    Play(source, Chunk(clip.name), volume, loop, true);
}

void SdlAudioBackend::StopSource(SourceId source) {
    for (int ch = 0; ch < static_cast<int>(_channels.size()); ++ch)
        if (_channels[ch].source == source) {
            if (Live(ch)) Mix_HaltChannel(ch);
            _channels[ch] = {};
        }
}

void SdlAudioBackend::SetSourceVolume(SourceId source, float volume) {
    for (int ch = 0; ch < static_cast<int>(_channels.size()); ++ch)
        if (_channels[ch].source == source && _channels[ch].main && Live(ch)) {
            _channels[ch].volume = volume;
            ApplyVolume(ch);
        }
}

void SdlAudioBackend::SetListenerVolume(float volume) {
    // Each record keeps its own unscaled volume, so repeated listener changes do not compound.
    _listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    for (int ch = 0; ch < static_cast<int>(_channels.size()); ++ch)
        if (Live(ch)) ApplyVolume(ch);
}

void SdlAudioBackend::SetListenerPaused(bool paused) {
    _paused = paused;
    if (!_open) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace rg
