/*
 * Bridges the engine's audio calls to JavaScript functions that share one state object,
 * Module.rgAudio, created by the constructor. Registering clips reads each WAV header for its
 * length, while playing passes a file path to the page, which decodes it and keeps the buffer. The
 * source id selects the gain node on the page side, and the listener's volume and pause act on the
 * whole context.
 */
#include "app/web/WebAudioBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/AudioClips.h"

// The page side: one AudioContext, a gain node for the listener, and per source a gain node
// that its sounds play through. Buffers are decoded once per file. What the page was asked
// to play, by clip, what it started and the files it could not play are counted for the page
// (window.rollgold.audio()).
// clang-format off
EM_JS(void, rg_audio_init, (), {
    Module.rgAudio = { buffers: {}, pending: {}, sources: {}, volume: 1, paused: false,
                       asked: {}, started: 0, decoded: 0, failed: 0 };
});

// Starts the sound at once when its buffer is there; otherwise the first request begins decoding,
// and further requests for that file return until it is done. When decoding ends only a main sound
// starts, so a one-shot that triggered the decoding is not heard. A file that failed keeps its
// pending mark and is not tried again.
EM_JS(void, rg_audio_play, (double source, const char* path, float volume, int loop, int main), {
    const A = Module.rgAudio;
    const file = UTF8ToString(path);
    const name = file.slice(file.lastIndexOf("/") + 1);
    const clip = name.endsWith(".wav") ? name.slice(0, -4) : name;
    A.asked[clip] = (A.asked[clip] || 0) + 1;
    if (!A.ctx) {
        const Ctx = window.AudioContext || window.webkitAudioContext;
        if (!Ctx) return;
        A.ctx = new Ctx();
        A.out = A.ctx.createGain();
        // The listener's volume may have been set before the context existed; until then it was
        // only stored.
        A.out.gain.value = A.volume;
        A.out.connect(A.ctx.destination);
        // The pause flag is checked so that a tap during a pause does not bring the sound back.
        const resume = () => { if (!A.paused) A.ctx.resume(); };
        for (const ev of ["pointerdown", "touchend", "keydown"]) window.addEventListener(ev, resume, { passive: true });
    }
    const src = A.sources[source] || (A.sources[source] = { gain: A.ctx.createGain(), nodes: new Set(), main: null });
    src.gain.connect(A.out);
    src.gain.gain.value = volume;
    const start = (buffer) => {
        if (A.ctx.state !== "running") return;
        const node = A.ctx.createBufferSource();
        node.buffer = buffer;
        node.loop = !!loop;
        node.connect(src.gain);
        node.onended = () => src.nodes.delete(node);
        if (main) {
            // A source has one main sound: a new one replaces the old, while one-shots on the same
            // source play on.
            if (src.main) try { src.main.stop(); } catch (e) {}
            src.main = node;
        }
        src.nodes.add(node);
        node.start();
        A.started++;
    };
    if (A.buffers[file]) return start(A.buffers[file]);
    if (A.pending[file]) return;
    A.pending[file] = true;
    const failed = (why) => { A.failed++; console.error("rollgold: the sound " + file + " cannot be played: " + why); };
    let bytes;
    try { bytes = FS.readFile(file); } catch (e) { return failed("no such file"); }
    A.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
        .then((buffer) => { A.buffers[file] = buffer; A.decoded++; delete A.pending[file]; if (main) start(buffer); })
        .catch((e) => failed(e && e.message ? e.message : String(e)));
});

// Ends the one-shots of the source as well as its main sound.
EM_JS(void, rg_audio_stop, (double source), {
    const src = Module.rgAudio && Module.rgAudio.sources[source];
    if (!src) return;
    for (const node of src.nodes) try { node.stop(); } catch (e) {}
    src.nodes.clear();
    src.main = null;
});

EM_JS(void, rg_audio_source_volume, (double source, float volume), {
    const src = Module.rgAudio && Module.rgAudio.sources[source];
    if (src) src.gain.gain.value = volume;
});

// Both values are stored even without a context, since the first play and the gesture handler read
// them later.
EM_JS(void, rg_audio_listener, (float volume, int paused), {
    const A = Module.rgAudio;
    A.volume = volume;
    A.paused = !!paused;
    if (!A.ctx) return;
    A.out.gain.value = volume;
    if (paused) A.ctx.suspend(); else A.ctx.resume();
});
// clang-format on

namespace rg {

WebAudioBackend::WebAudioBackend(std::string audioDir) : _dir(std::move(audioDir)) {
    rg_audio_init();
}

std::string WebAudioBackend::Path(const std::string& clip) const {
    return _dir + "/" + clip + ".wav";
}

float WebAudioBackend::WavSeconds(const std::string& b) {
    // WAV numbers are little-endian; the unsigned casts keep bytes from 0x80 up from extending
    // their sign.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                                  << 8);
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return 0;
    std::uint32_t byteRate = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = u32(at + 4);
        // The byte rate lies 8 bytes into the chunk's body, after the format, channel count and
        // sample rate.
        if (b.compare(at, 4, "fmt ") == 0 && size >= 16 && at + 8 + 16 <= b.size()) byteRate = u32(at + 8 + 8);
        // The data size is capped at the bytes present, so a cut-off file gives its real length.
        // With 176400 bytes per second, 352800 bytes give 2 s. A data chunk before any format
        // chunk gives 0.
        if (b.compare(at, 4, "data") == 0)
            return byteRate > 0 ? static_cast<float>(std::min<std::size_t>(size, b.size() - at - 8)) / byteRate : 0;
        // Chunks are padded to an even size: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return 0;
}

int WebAudioBackend::RegisterClips() {
    int n = 0;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no entries and a count of 0
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(_dir, ec)) {
        if (entry.path().extension() != ".wav") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const float length = WavSeconds(bytes);
        if (length > 0 && AudioClips::Register(entry.path().stem().string(), length)) ++n;
    }
    return n;
}

void WebAudioBackend::PlayOneShot(SourceId source, const AudioClip& clip, float volume) {
    rg_audio_play(static_cast<double>(source), Path(clip.name).c_str(), volume, 0, 0);
}

void WebAudioBackend::StartSource(SourceId source, const AudioClip& clip, float volume, bool loop) {
    rg_audio_play(static_cast<double>(source), Path(clip.name).c_str(), volume, loop ? 1 : 0, 1);
}

void WebAudioBackend::StopSource(SourceId source) {
    rg_audio_stop(static_cast<double>(source));
}

void WebAudioBackend::SetSourceVolume(SourceId source, float volume) {
    rg_audio_source_volume(static_cast<double>(source), volume);
}

void WebAudioBackend::SetListenerVolume(float volume) {
    _listenerVolume = volume;
    // The page takes volume and pause together, so each setter sends the other's last value along.
    rg_audio_listener(_listenerVolume, _paused ? 1 : 0);
}

void WebAudioBackend::SetListenerPaused(bool paused) {
    _paused = paused;
    rg_audio_listener(_listenerVolume, _paused ? 1 : 0);
}

}  // namespace rg
