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

    // Parses argv; on a bad option returns nullopt and sets error to a one-line message.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

}  // namespace rg
