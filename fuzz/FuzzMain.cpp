// rollgold-fuzz: feeds changed inputs to the data loader, the store opener or the script
// parser for a while and fails on a crash, a sanitizer report, an input that runs over the
// time limit or memory beyond the limit. See docs/automation.md ("Fuzzing").
#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fuzz/DataLoaderTarget.h"
#include "fuzz/Mutator.h"
#include "fuzz/ScriptParserTarget.h"
#include "fuzz/StoreOpenerTarget.h"
#include "tests/platform/store/StoreTestDir.h"

namespace {

using rg::fuzz::FuzzTarget;

// The input being run and where it goes when it brings the process down; the signal handler
// reads them, so they are plain memory set before each run.
const char* g_input = nullptr;
std::size_t g_inputSize = 0;
char g_faultPath[4096] = "";

void WriteText(const char* text) {
    (void)!::write(STDERR_FILENO, text, std::strlen(text));
}

void SaveInput() {
    const int fd = ::open(g_faultPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    for (std::size_t done = 0; done < g_inputSize;) {
        const ssize_t n = ::write(fd, g_input + done, g_inputSize - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    WriteText("rollgold-fuzz: the input is saved at ");
    WriteText(g_faultPath);
    WriteText("\n");
}

void OnHang(int) {
    WriteText("rollgold-fuzz: FAULT: an input ran over the time limit\n");
    SaveInput();
    ::_exit(1);
}

void OnCrash(int sig) {
    WriteText("rollgold-fuzz: FAULT: the process crashed\n");
    SaveInput();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

long ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

struct Options {
    std::string target;
    double seconds = 10;
    double timeout = 1;
    long maxRssMb = 2048;
    std::uint64_t seed = std::random_device{}();
    std::string source = ROLLGOLD_SOURCE_DIR;
    std::string replay;
    std::string faultDir = ".";
};

const char* const kUsage =
    "usage: rollgold-fuzz data|store|script [--seconds S] [--seed N] [--timeout S] [--max-rss-mb N]\n"
    "                     [--source DIR] [--fault-dir DIR] [--replay FILE]\n";

bool ParseOptions(int argc, char** argv, Options& o) {
    if (argc < 2) return false;
    o.target = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const std::string v = argv[++i];
        try {
            if (a == "--seconds")
                o.seconds = std::stod(v);
            else if (a == "--timeout")
                o.timeout = std::stod(v);
            else if (a == "--max-rss-mb")
                o.maxRssMb = std::stol(v);
            else if (a == "--seed")
                o.seed = std::stoull(v);
            else if (a == "--source")
                o.source = v;
            else if (a == "--fault-dir")
                o.faultDir = v;
            else if (a == "--replay")
                o.replay = v;
            else
                return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    return o.seconds >= 0 && o.timeout > 0 && o.maxRssMb > 0;
}

std::unique_ptr<FuzzTarget> MakeTarget(const Options& o) {
    if (o.target == "data") return std::make_unique<rg::fuzz::DataLoaderTarget>(o.source + "/data");
    if (o.target == "store")
        return std::make_unique<rg::fuzz::StoreOpenerTarget>(o.source + "/fuzz/seeds", o.source + "/data");
    if (o.target == "script") return std::make_unique<rg::fuzz::ScriptParserTarget>(o.source + "/tests/scenarios");
    return nullptr;
}

itimerval TimerOf(double seconds) {
    itimerval timer{};
    timer.it_value.tv_sec = static_cast<time_t>(seconds);
    timer.it_value.tv_usec = static_cast<suseconds_t>((seconds - static_cast<double>(timer.it_value.tv_sec)) * 1e6);
    return timer;
}

// Runs one input under the time limit; false (after saying why) when it used too much memory.
bool RunOne(FuzzTarget& target, const std::string& input, const Options& o) {
    g_input = input.data();
    g_inputSize = input.size();
    // The limit is on CPU time, so that a machine busy with other work does not make a slow
    // input of a quick one; a wait that burns no CPU (a blocked read) has ten times as long in
    // wall time.
    const itimerval cpu = TimerOf(o.timeout), wall = TimerOf(std::max(10.0, 10 * o.timeout));
    ::setitimer(ITIMER_PROF, &cpu, nullptr);
    ::setitimer(ITIMER_REAL, &wall, nullptr);
    target.Run(input);
    static const itimerval off{};
    ::setitimer(ITIMER_PROF, &off, nullptr);
    ::setitimer(ITIMER_REAL, &off, nullptr);
    const long rss = ResidentMegabytes();
    if (rss > o.maxRssMb) {
        std::cerr << "rollgold-fuzz: FAULT: " << rss << " MB resident, over the limit of " << o.maxRssMb << " MB\n";
        SaveInput();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::cerr << kUsage;
        return 2;
    }
    // The store target syncs its files: on a memory file system an input takes a millisecond,
    // not tens of them.
    if (!std::getenv("TMPDIR") && ::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
    std::unique_ptr<FuzzTarget> target = MakeTarget(o);
    if (!target) {
        std::cerr << kUsage;
        return 2;
    }
    std::snprintf(g_faultPath, sizeof g_faultPath, "%s/fuzz-%s-fault.bin", o.faultDir.c_str(), o.target.c_str());
    for (int sig : {SIGPROF, SIGALRM}) ::signal(sig, OnHang);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ::signal(sig, OnCrash);

    if (!o.replay.empty()) {
        const std::string input = rg::test::StoreTestDir::ReadBytes(o.replay);
        if (!RunOne(*target, input, o)) return 1;
        std::cout << "rollgold-fuzz " << o.target << ": " << o.replay << " runs clean\n";
        return 0;
    }
    const std::vector<std::string> seeds = target->Seeds();
    if (seeds.empty()) {
        std::cerr << "rollgold-fuzz " << o.target << ": no seeds under " << o.source << '\n';
        return 2;
    }
    std::size_t largest = 0;
    for (const std::string& s : seeds) largest = std::max(largest, s.size());
    const std::size_t maxSize = 2 * largest + 65536;

    std::cout << "rollgold-fuzz " << o.target << ": seed " << o.seed << ", " << seeds.size() << " seed inputs, "
              << o.seconds << " s" << std::endl;
    rg::fuzz::Mutator mutator(o.seed);
    // Changed inputs are changed again now and then, to reach further from the seeds.
    std::vector<std::string> recent;
    long runs = 0;
    for (const std::string& s : seeds) {
        if (!RunOne(*target, s, o)) return 1;
        ++runs;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    while (elapsed() < o.seconds) {
        const bool deeper = !recent.empty() && mutator.Below(3) == 0;
        const std::string& base = deeper ? recent[mutator.Below(recent.size())] : seeds[mutator.Below(seeds.size())];
        std::string input = target->Mutate(base, mutator);
        if (input.size() > maxSize) input.resize(maxSize);
        if (!RunOne(*target, input, o)) return 1;
        ++runs;
        if (recent.size() < 64)
            recent.push_back(std::move(input));
        else
            recent[mutator.Below(recent.size())] = std::move(input);
    }
    std::cout << "rollgold-fuzz " << o.target << ": " << runs << " inputs in " << elapsed() << " s, no fault"
              << std::endl;
    return 0;
}
