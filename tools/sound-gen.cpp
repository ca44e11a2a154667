// Writes the game's own small sound effects and music loop as WAV files (16-bit mono PCM):
//   sound-gen OUTPUT_DIR
// Every sound is made here from sine tones, a little noise and envelopes, so the output is
// the same on every run. tools/make-sounds.sh builds and runs it into data/audio/.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Clip {
    int rate;
    std::vector<double> samples;
    Clip(int r, double seconds) : rate(r), samples(static_cast<std::size_t>(r * seconds), 0.0) {}
    double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

// A deterministic noise source.
double Noise() {
    static std::uint32_t state = 0x12345678u;
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
}

double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A bell-like tone: a fast attack, an exponential decay and a few quieter harmonics.
// With wrap, a tail that runs past the end continues at the start (a seamless loop).
void Bell(Clip& c, double start, double hz, double amp, double decay, bool wrap = false,
          std::vector<double> harmonics = {1.0, 0.35, 0.12}) {
    const std::size_t n = c.samples.size();
    const double length = std::min(decay * 7, wrap ? c.seconds() : c.seconds() - start);
    for (std::size_t i = 0; i < static_cast<std::size_t>(length * c.rate); ++i) {
        double t = static_cast<double>(i) / c.rate;
        double env = std::min(1.0, t / 0.004) * std::exp(-t / decay);
        double v = 0;
        for (std::size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(2 * kPi * hz * (h + 1) * t) * std::exp(-t * h * 3 / decay / 4);
        std::size_t at = static_cast<std::size_t>(start * c.rate) + i;
        if (at >= n) {
            if (!wrap) break;
            at %= n;
        }
        c.samples[at] += amp * env * v;
    }
}

// A slowly swelling chord tone for the music's pad.
void Pad(Clip& c, double start, double seconds, double hz, double amp) {
    const std::size_t n = c.samples.size();
    for (std::size_t i = 0; i < static_cast<std::size_t>((seconds + 0.4) * c.rate); ++i) {
        double t = static_cast<double>(i) / c.rate;
        double rise = std::min(1.0, t / 0.35), fall = t > seconds ? std::exp(-(t - seconds) / 0.12) : 1.0;
        double vibrato = 1 + 0.002 * std::sin(2 * kPi * 5 * t);
        double v = std::sin(2 * kPi * hz * vibrato * t) + 0.25 * std::sin(2 * kPi * hz * 2.003 * t);
        c.samples[(static_cast<std::size_t>(start * c.rate) + i) % n] += amp * rise * fall * v;
    }
}

void Normalize(Clip& c, double peak) {
    double m = 1e-9;
    for (double s : c.samples) m = std::max(m, std::fabs(s));
    for (double& s : c.samples) s *= peak / m;
}

// Short fades at both ends so that a one-shot starts and stops without a click.
void Edges(Clip& c, double fadeIn, double fadeOut) {
    const std::size_t n = c.samples.size();
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / c.rate, left = static_cast<double>(n - i) / c.rate;
        c.samples[i] *= std::min({1.0, t / fadeIn, left / fadeOut});
    }
}

bool Write(const std::string& path, const Clip& c) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "sound-gen: cannot write %s\n", path.c_str());
        return false;
    }
    auto u32 = [f](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xff), f);
    };
    auto u16 = [f](std::uint16_t v) {
        std::fputc(v & 0xff, f);
        std::fputc(v >> 8, f);
    };
    const std::uint32_t bytes = static_cast<std::uint32_t>(c.samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(c.rate));
    u32(static_cast<std::uint32_t>(c.rate * 2));
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (double s : c.samples) {
        long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    bool ok = std::fclose(f) == 0;
    std::printf("%-40s %6.2f s %7u bytes\n", path.c_str(), c.seconds(), 44 + bytes);
    return ok;
}

Clip Click() {
    Clip c(22050, 0.07);
    Bell(c, 0, 1900, 0.6, 0.012, false, {1.0, 0.2});
    for (std::size_t i = 0; i < 80; ++i) c.samples[i] += 0.25 * Noise() * (1 - i / 80.0);
    Normalize(c, 0.55);
    Edges(c, 0.0005, 0.01);
    return c;
}

Clip Coin() {
    Clip c(22050, 0.45);
    Bell(c, 0, NoteHz(88), 0.6, 0.05);     // E6
    Bell(c, 0.07, NoteHz(93), 0.8, 0.12);  // A6
    Normalize(c, 0.6);
    Edges(c, 0.001, 0.05);
    return c;
}

Clip Pop() {
    Clip c(22050, 0.16);
    // A soft pluck whose pitch drops a little, like a ball on a peg.
    double phase = 0;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        double t = static_cast<double>(i) / c.rate;
        double hz = 520 + 380 * std::exp(-t / 0.02);
        phase += 2 * kPi * hz / c.rate;
        c.samples[i] = std::sin(phase) * std::min(1.0, t / 0.002) * std::exp(-t / 0.035);
    }
    Normalize(c, 0.55);
    Edges(c, 0.0005, 0.03);
    return c;
}

Clip Purchase() {
    Clip c(22050, 0.6);
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) Bell(c, i * 0.065, NoteHz(notes[i]), i == 3 ? 0.9 : 0.6, i == 3 ? 0.16 : 0.06);
    Normalize(c, 0.6);
    Edges(c, 0.001, 0.08);
    return c;
}

Clip Merge() {
    Clip c(22050, 0.75);
    // A rising shimmer into a bright chord.
    double phase = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.32 * c.rate); ++i) {
        double t = static_cast<double>(i) / c.rate;
        double hz = 380 * std::pow(3.0, t / 0.32);
        phase += 2 * kPi * hz / c.rate;
        double env = std::sin(kPi * t / 0.32);
        c.samples[i] += 0.35 * env * (std::sin(phase) + 0.3 * std::sin(2 * phase)) + 0.04 * env * Noise();
    }
    for (int n : {79, 83, 86, 91}) Bell(c, 0.3, NoteHz(n), 0.45, 0.14);  // G5 B5 D6 G6
    Normalize(c, 0.6);
    Edges(c, 0.002, 0.1);
    return c;
}

Clip LevelUp() {
    Clip c(22050, 1.4);
    const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) Bell(c, i * 0.11, NoteHz(notes[i]), 0.55, 0.1, false, {1.0, 0.5, 0.2, 0.1});
    for (int n : {72, 76, 79, 84, 88}) Bell(c, 0.48, NoteHz(n), 0.35, 0.3, false, {1.0, 0.4, 0.15});
    Normalize(c, 0.65);
    Edges(c, 0.002, 0.2);
    return c;
}

// Six seconds at 80 beats a minute: C, A minor, F, G, two beats each, a soft pad under a
// plucked arpeggio and a round bass. Every tail wraps around, so the loop has no seam.
Clip Music() {
    Clip c(16000, 6.0);
    const double beat = 0.75;
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int bass[4] = {36, 33, 41, 43};
    for (int k = 0; k < 4; ++k) {
        double at = k * 2 * beat;
        for (int n : chords[k]) Pad(c, at, 2 * beat - 0.05, NoteHz(n), 0.07);
        Bell(c, at, NoteHz(bass[k]), 0.35, 0.5, true, {1.0, 0.25});
        Bell(c, at + beat, NoteHz(bass[k] + 12), 0.18, 0.35, true, {1.0, 0.2});
        // Arpeggio in eighths: up the chord and an octave above.
        const int pattern[4] = {0, 1, 2, 1};
        for (int e = 0; e < 4; ++e) {
            int n = chords[k][pattern[e]] + 12;
            Bell(c, at + e * beat / 2, NoteHz(n), e == 0 ? 0.22 : 0.16, 0.18, true, {1.0, 0.3, 0.08});
        }
    }
    Normalize(c, 0.5);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound-gen OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = Write(dir + "/click.wav", Click()) && Write(dir + "/coin.wav", Coin()) &&
              Write(dir + "/pop.wav", Pop()) && Write(dir + "/purchase.wav", Purchase()) &&
              Write(dir + "/merge.wav", Merge()) && Write(dir + "/levelup.wav", LevelUp()) &&
              Write(dir + "/music.wav", Music());
    return ok ? 0 : 1;
}
