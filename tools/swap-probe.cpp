// A frame probe for any build of the window, loaded with LD_PRELOAD: it stands in for
// SDL_GL_SwapWindow, notes at each call the wall clock and the calling thread's CPU time, and
// at the process's exit prints the frames of the last ROLLGOLD_PROBE_SECONDS seconds (all of
// them when unset): their count, the median and 99th percentile of the time from one swap to
// the next, and the median and mean CPU time the swapping thread (the window's main thread)
// spent between two swaps. The figures go to ROLLGOLD_PROBE_OUT, else to stderr, as one line:
//   probe: frames N, frame median M ms, p99 P ms, main-thread CPU median C ms, mean A ms
// Built by tools/window-bench.sh:  g++ -O2 -shared -fPIC tools/swap-probe.cpp -o probe.so -ldl
#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

struct SDL_Window;

namespace {

struct Swap {
    double wall;  // seconds, CLOCK_MONOTONIC
    double cpu;   // seconds of the swapping thread's CPU time
};

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Nearest rank, as the window's own figures are taken.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(p / 100 * static_cast<double>(values.size()));
    const std::size_t i = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return values[std::min(i, values.size() - 1)];
}

class Probe {
public:
    Probe() { _swaps.reserve(1 << 20); }
    ~Probe() { Report(); }

    void Note() {
        const pthread_t self = pthread_self();
        if (_swaps.empty()) _thread = self;
        // Only the first swapping thread's frames are counted: that is the window's.
        if (!pthread_equal(self, _thread)) return;
        _swaps.push_back({Seconds(CLOCK_MONOTONIC), Seconds(CLOCK_THREAD_CPUTIME_ID)});
    }

private:
    void Report() const {
        if (_swaps.size() < 2) return;
        const char* window = std::getenv("ROLLGOLD_PROBE_SECONDS");
        const double from = window ? _swaps.back().wall - std::atof(window) : -1;
        std::vector<double> frames, cpu;
        for (std::size_t i = 1; i < _swaps.size(); ++i) {
            if (_swaps[i - 1].wall < from) continue;
            frames.push_back((_swaps[i].wall - _swaps[i - 1].wall) * 1000);
            cpu.push_back((_swaps[i].cpu - _swaps[i - 1].cpu) * 1000);
        }
        double sum = 0;
        for (double c : cpu) sum += c;
        const char* path = std::getenv("ROLLGOLD_PROBE_OUT");
        std::FILE* out = path ? std::fopen(path, "w") : stderr;
        if (!out) return;
        std::fprintf(
            out, "probe: frames %zu, frame median %.3f ms, p99 %.3f ms, main-thread CPU median %.3f ms, mean %.3f ms\n",
            frames.size(), Percentile(frames, 50), Percentile(frames, 99), Percentile(cpu, 50),
            cpu.empty() ? 0.0 : sum / static_cast<double>(cpu.size()));
        if (out != stderr) std::fclose(out);
    }

    std::vector<Swap> _swaps;
    pthread_t _thread{};
};

Probe probe;

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swapper = void (*)(SDL_Window*);
    static const auto next = reinterpret_cast<Swapper>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    next(window);
    probe.Note();
}
