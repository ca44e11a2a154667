/*
 * Reports how far a simulation has got and how fast it runs, against a steady wall clock started
 * in the constructor. Update holds output back twice, first by number of calls and then by wall
 * time, before it writes a bar or a log line. It records in _shown that something was written,
 * which Finish uses to clear the bar or, off a terminal, to stay silent after a short run.
 */
#include "app/SimulatorProgress.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

namespace rg {

SimulatorProgress::SimulatorProgress(std::ostream& err, double seconds, bool terminal)
    : _err(err), _seconds(seconds), _terminal(terminal), _start(std::chrono::steady_clock::now()) {}

double SimulatorProgress::WallSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

std::string SimulatorProgress::Bar(double fraction, double gameSeconds, double totalSeconds, double wallSeconds) {
    constexpr int kWidth = 30;
    fraction = std::clamp(fraction, 0.0, 1.0);
    const int filled = static_cast<int>(fraction * kWidth);
    std::string bar(kWidth + 2, '.');
    bar.front() = '[';
    bar.back() = ']';
    // Index 0 holds the bracket, so filling starts at 1. A fraction of 0.5 gives 15 marks and
    // leaves 15 dots.
    bar.replace(1, static_cast<std::size_t>(filled), static_cast<std::size_t>(filled), '#');
    char text[160];
    if (fraction > 0.001) {
        // Assumes the pace so far holds: 20 s spent on a quarter of the run gives 20 / 0.25 * 0.75
        // = 60 s left. Close to zero the division would give wild figures, so the estimate is left
        // out there.
        const double left = wallSeconds / fraction * (1 - fraction);
        std::snprintf(text, sizeof text, " %3.0f%%  %.0f / %.0f game s  %.0f s left", fraction * 100, gameSeconds,
                      totalSeconds, left);
    } else {
        std::snprintf(text, sizeof text, " %3.0f%%  %.0f / %.0f game s", fraction * 100, gameSeconds, totalSeconds);
    }
    return bar + text;
}

void SimulatorProgress::Update(double gameSeconds) {
    // 63 of every 64 calls end here without reading the clock.
    if (++_calls % 64 != 0) return;
    const double wall = WallSeconds();
    const double step = _terminal ? kBarSeconds : kLineSeconds;
    // _lastDraw begins at 0, so the first output also waits a full interval.
    if (wall - _lastDraw < step) return;
    _lastDraw = wall;
    _shown = true;
    const double fraction = _seconds > 0 ? gameSeconds / _seconds : 1;
    if (_terminal) {
        // The carriage return overwrites the previous bar, and the escape sequence erases what a
        // longer one left behind.
        _err << '\r' << Bar(fraction, gameSeconds, _seconds, wall) << "\x1b[K" << std::flush;
    } else {
        char line[160];
        std::snprintf(line, sizeof line, "rollgold: simulated %.0f of %.0f game seconds (%.0f%%)\n", gameSeconds,
                      _seconds, std::clamp(fraction, 0.0, 1.0) * 100);
        _err << line << std::flush;
    }
}

void SimulatorProgress::Finish(double gameSeconds) {
    if (_terminal && _shown) _err << "\r\x1b[K";
    if (!_terminal && !_shown) return;
    const double wall = WallSeconds();
    char line[160];
    std::snprintf(line, sizeof line, "rollgold: simulated %.0f game seconds in %.1f s of wall time (%.0fx)\n",
                  gameSeconds, wall, wall > 0 ? gameSeconds / wall : 0.0);
    _err << line << std::flush;
}

}  // namespace rg
