#pragma once

#include <chrono>
#include <iosfwd>

namespace rg {

// The progress of a simulation on standard error. On a terminal a bar is redrawn in place
// (at most ten times a second of wall time) and cleared at the end; elsewhere (a log file, a
// pipe) a line is written every 10 s of wall time, so short runs write nothing.
class SimulatorProgress {
public:
    static constexpr double kBarSeconds = 0.1;
    static constexpr double kLineSeconds = 10;

    SimulatorProgress(std::ostream& err, double seconds, bool terminal);

    // Called every frame with the game time; reads the wall clock only every few calls.
    void Update(double gameSeconds);
    // Clears the bar; then, when anything was shown, one line with the speed of the run.
    void Finish(double gameSeconds);

    // The bar's text for a fraction of the run (0..1), without the carriage return.
    static std::string Bar(double fraction, double gameSeconds, double totalSeconds, double wallSeconds);

private:
    double WallSeconds() const;

    std::ostream& _err;
    double _seconds;
    bool _terminal;
    bool _shown = false;
    int _calls = 0;
    double _lastDraw = 0;
    std::chrono::steady_clock::time_point _start;
};

}  // namespace rg
