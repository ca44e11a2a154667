#pragma once

#include <string>
#include <vector>

namespace rg {

// Frame times of a run and the process figures that go with them, for the benchmark.
class FrameStats {
public:
    void Add(double milliseconds) { _frames.push_back(milliseconds); }
    std::size_t count() const { return _frames.size(); }
    // The p-th percentile (0..100) of the frame times, nearest rank; 0 without frames.
    double Percentile(double p) const;
    double Median() const { return Percentile(50); }
    double Max() const;

    // Seconds since this process was started by the system (from /proc; -1 when unknown).
    static double SecondsSinceProcessStart();
    // Largest resident memory of this process so far, in MiB.
    static double PeakMemoryMiB();

private:
    std::vector<double> _frames;
};

}  // namespace rg
