#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rg {

// The options of the rollgold command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool checkData = false;  // --check-data: check the data files and exit
    std::string script;
    std::string save;
    std::string data;
    std::optional<std::uint32_t> seed;
    std::string ads;  // empty (the default, shown), "shown", "skipped" or "declined"
    std::optional<double> simulate;  // game seconds for the bot to play
    std::string bot = "greedy";
    std::string report;  // directory of the simulation report
    // The window: the demo scene in place of the game's scenes, a screenshot after some
    // seconds (then quit), a frame-time benchmark, the window's size and fullscreen.
    bool windowDemo = false;
    std::optional<float> screenshotAfter;
    std::string screenshotPath;
    std::optional<float> benchSeconds;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;

    static constexpr double kMaxSimulatedSeconds = 1e8;

    // Parses argv; on a bad option returns nullopt and sets error to a one-line message.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace rg
