#pragma once

#include <string>
#include <vector>

namespace rg {

// Frame times of a run and the process figures that go with them, for the benchmark.
class FrameStats {
public:
    // A frame's wall time and the CPU time the main thread spent in it, in milliseconds.
    void Add(double milliseconds, double cpuMilliseconds) {
        _frames.push_back(milliseconds);
        _cpu.push_back(cpuMilliseconds);
    }
    std::size_t count() const { return _frames.size(); }
    // The p-th percentile (0..100) of the frame times, nearest rank; 0 without frames.
    double Percentile(double p) const;
    double Median() const { return Percentile(50); }
    double Max() const;
    // "frame time: median M ms, p99 P ms, max X ms (F fps at the median)", as the benchmarks
    // print it.
    std::string TimesLine() const;
    // The main thread's CPU time per frame: its median and its mean.
    double CpuMedian() const { return PercentileOf(_cpu, 50); }
    double CpuMean() const;

    // CPU seconds the calling thread has used.
    static double ThreadCpuSeconds();

    // Seconds since this process was started by the system (from /proc; -1 when unknown).
    static double SecondsSinceProcessStart();
    // Largest resident memory of this process so far, in MiB.
    static double PeakMemoryMiB();

private:
    static double PercentileOf(const std::vector<double>& values, double p);
    std::vector<double> _frames;
    std::vector<double> _cpu;
};

}  // namespace rg
