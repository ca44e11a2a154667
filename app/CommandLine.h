#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/GameVersion.h"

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
    std::string ads;                         // empty (the default, shown), "shown", "skipped" or "declined"
    std::optional<GameVersion> gameVersion;  // --game-version; the shipped one when absent
    std::optional<double> simulate;          // game seconds for the bot to play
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
    // Whether the directory that --data names (when given) can be read; otherwise error is
    // one line naming it. Never throws, whatever the path (a name too long, no permission).
    bool CheckPaths(std::string& error) const;
    static std::string Usage();
    // The variant of a --game-version value: "1", "2", "3" or "none"; and back.
    static std::optional<GameVersion> ParseGameVersion(const std::string& text);
    static const char* GameVersionValue(GameVersion version);
};

}  // namespace rg
