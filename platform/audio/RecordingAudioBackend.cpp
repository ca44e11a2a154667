/*
 * Turns each backend call into one record appended to a single list, so list order is call order
 * across all sources. Fields a kind doesn't use are filled with zero, false or an empty string,
 * and the queries filter by kind without changing the list.
 */
#include "platform/audio/RecordingAudioBackend.h"

namespace rg {

void RecordingAudioBackend::PlayOneShot(SourceId source, const AudioClip& clip, float volume) {
    // The record holds its own copy of the name, so it stays readable after the clip is gone.
    _calls.push_back({Kind::OneShot, source, clip.name, volume, false, false});
}
void RecordingAudioBackend::StartSource(SourceId source, const AudioClip& clip, float volume, bool loop) {
    _calls.push_back({Kind::Start, source, clip.name, volume, loop, false});
}
void RecordingAudioBackend::StopSource(SourceId source) {
    _calls.push_back({Kind::Stop, source, {}, 0, false, false});
}
void RecordingAudioBackend::SetSourceVolume(SourceId source, float volume) {
    _calls.push_back({Kind::SourceVolume, source, {}, volume, false, false});
}
void RecordingAudioBackend::SetListenerVolume(float volume) {
    _calls.push_back({Kind::ListenerVolume, 0, {}, volume, false, false});
}
void RecordingAudioBackend::SetListenerPaused(bool paused) {
    _calls.push_back({Kind::ListenerPause, 0, {}, 0, false, paused});
}

int RecordingAudioBackend::Count(Kind kind) const {
    int n = 0;
    for (const auto& c : _calls) n += c.kind == kind;
    return n;
}

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::Of(Kind kind) const {
    std::vector<Call> out;
    for (const auto& c : _calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

}  // namespace rg
