/*
 * Collects wall and CPU times per frame in two parallel lists and condenses them into percentiles,
 * means and a printable line. The static functions ask the system for figures of the calling
 * thread or the process, and rely on Linux's /proc and units.
 */
#include "app/window/FrameStats.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace rg {

double FrameStats::Percentile(double p) const {
    return PercentileOf(_frames, p);
}

double FrameStats::PercentileOf(const std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank, counted from 1: the median of 5 values has rank ceil(2.5) = 3, index 2; of 4
    // values it is index 1, the lower middle one. A percentile of 0 gives rank 0, which is taken
    // as the smallest value.
    double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100 * sorted.size());
    std::size_t i = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
}

std::string FrameStats::TimesLine() const {
    char line[160];
    std::snprintf(line, sizeof line, "frame time: median %.2f ms, p99 %.2f ms, max %.2f ms (%.0f fps at the median)",
                  Median(), Percentile(99), Max(), Median() > 0 ? 1000 / Median() : 0.0);
    return line;
}

double FrameStats::CpuMean() const {
    double sum = 0;
    for (double v : _cpu) sum += v;
    return _cpu.empty() ? 0 : sum / static_cast<double>(_cpu.size());
}

double FrameStats::ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double FrameStats::Max() const {
    return _frames.empty() ? 0 : *std::max_element(_frames.begin(), _frames.end());
}

double FrameStats::SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot; the command
    // name before it may hold spaces, so the fields are counted after its closing bracket.
    std::ifstream in("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last bracket is searched for, since the command name may itself contain one.
    std::size_t close = all.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping the bracket and the space lands on field 3; the loop then drops fields 3 to 21.
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    unsigned long long ticks = 0;
    if (!(rest >> ticks)) return -1;
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    double started = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return now.tv_sec + now.tv_nsec * 1e-9 - started;
}

double FrameStats::PeakMemoryMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;  // kilobytes on Linux
}

}  // namespace rg
