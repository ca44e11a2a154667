/*
 * Checks the simulation options at two levels: CommandLine::Parse is called directly for the
 * values and the messages, then the real rollgold program is run through the shell for its exit
 * status and output. The second part finds the program beside the test binary by way of /proc, so
 * it needs Linux, and it is skipped when the program is not there.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"

namespace rg {
namespace {

namespace fs = std::filesystem;

TEST(SimulatorOptions, ReadsTheSimulationOptions) {
    std::string error;
    auto cl = CommandLine::Parse(
        {"--simulate", "3600", "--bot", "greedy", "--seed", "9", "--report", "out", "--save", "s.db"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->simulate, 3600);
    EXPECT_EQ(cl->bot, "greedy");
    EXPECT_EQ(cl->report, "out");
    EXPECT_EQ(cl->seed, 9u);
    cl = CommandLine::Parse({"--simulate", "0.5", "--headless"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->simulate, 0.5);
    // The second command line names no bot, so this is the default and not a leftover: Parse
    // returned a whole new result.
    EXPECT_EQ(cl->bot, "greedy");
}

TEST(SimulatorOptions, RefusesBadSimulationOptionsWithOneLine) {
    // The number must lie above 0 and at most at 100000000, so 0 and 1e9 fall just outside on
    // either side, and nan and inf are refused although they can be read as floating-point values.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--simulate"}, "option --simulate needs a value"},
        {{"--simulate", "0"}, "option --simulate expects game seconds above 0 and at most 100000000, not '0'"},
        {{"--simulate", "-60"}, "not '-60'"},
        {{"--simulate", "1h"}, "not '1h'"},
        {{"--simulate", "nan"}, "not 'nan'"},
        {{"--simulate", "inf"}, "not 'inf'"},
        {{"--simulate", "1e9"}, "not '1e9'"},
        {{"--simulate", "60", "--bot", "lazy"}, "option --bot expects greedy, planner or chaos, not 'lazy'"},
        {{"--simulate", "60", "--report", ""}, "option --report needs a value"},
        {{"--bot", "greedy"}, "--bot needs --simulate SECONDS"},
        {{"--report", "out"}, "--report needs --simulate SECONDS"},
        {{"--simulate", "60", "--script", "a.rgs"}, "--simulate and --script cannot be used together"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error)) << args.back();
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The real binary beside the test binary, run through the shell; its exit status and what it
// wrote.
struct Outcome {
    // Stays -1 when the program is missing or did not exit by itself; a real exit status lies
    // between 0 and 255.
    int status = -1;
    std::string out, err;
};

Outcome RunRollgold(const std::string& arguments) {
    const fs::path binary = fs::read_symlink("/proc/self/exe").parent_path() / "rollgold";
    if (!fs::exists(binary)) return {};
    // The process id keeps test runs that go on at the same time out of each other's files.
    const fs::path dir = fs::path(::testing::TempDir()) / ("rollgold_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The arguments go to the shell as they stand, so a space parts two of them and a path with
    // spaces would need quotes.
    const std::string command =
        binary.string() + " " + arguments + " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
    Outcome o;
    const int raw = std::system(command.c_str());
    // system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512 and
    // has to be unpacked.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    o.out = slurp(dir / "out");
    o.err = slurp(dir / "err");
    fs::remove_all(dir);
    return o;
}

TEST(SimulatorOptions, TheCommandExitsWith2AndSaysWhatIsWrong) {
    if (!fs::exists(fs::read_symlink("/proc/self/exe").parent_path() / "rollgold"))
        GTEST_SKIP() << "no rollgold binary";
    const fs::path blocker = fs::path(::testing::TempDir()) / ("rollgold_blocker_" + std::to_string(::getpid()));
    // An ordinary file cannot have a directory below it, so making blocker/report fails whatever
    // rights the user has.
    std::ofstream(blocker) << "a file where the report directory should go";
    const std::pair<std::string, std::string> cases[] = {
        {"--simulate abc", "rollgold: option --simulate expects game seconds above 0"},
        {"--simulate 60 --bot lazy", "rollgold: option --bot expects greedy, planner or chaos, not 'lazy'"},
        {"--report out", "rollgold: --report needs --simulate SECONDS"},
        {"--simulate 1 --report " + (blocker / "report").string(), "rollgold: --report: cannot make the directory"},
    };
    for (const auto& [arguments, message] : cases) {
        const Outcome o = RunRollgold(arguments);
        EXPECT_EQ(o.status, 2) << arguments;
        // Position 0 means that the message is the first thing on the error stream.
        EXPECT_EQ(o.err.find(message), 0u) << arguments << ": " << o.err;
        EXPECT_EQ(o.out, "") << arguments;
    }
    fs::remove(blocker);

    // A good command prints the summary as its last line.
    const Outcome o = RunRollgold("--simulate 5");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("{\"gameSeconds\":"), std::string::npos) << o.out;
}

}  // namespace
}  // namespace rg
