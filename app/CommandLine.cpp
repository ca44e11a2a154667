#include "app/CommandLine.h"

#include <charconv>
#include <cstdint>

namespace rg {

namespace {
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string& out, std::string& error) {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option " + args[i] + " needs a value";
        return false;
    }
    out = args[++i];
    return true;
}
}  // namespace

std::string CommandLine::Usage() {
    return "usage: rollgold [options]\n"
           "\n"
           "  --help              show this help and exit\n"
           "  --version           show the version and exit\n"
           "  --headless          run without a window, as fast as possible (needs --script)\n"
           "  --script FILE       run an automation script (see docs/automation.md)\n"
           "  --save PATH         the save file (default: $XDG_DATA_HOME/rollgold/save.db,\n"
           "                      else ~/.local/share/rollgold/save.db)\n"
           "  --data DIR          the game's data directory\n"
           "  --check-data        check every data file, print each problem and exit\n"
           "                      (0 when the data is good, 1 otherwise)\n"
           "  --seed N            seed of the random numbers, 0 to 4294967295 (default 0)\n"
           "  --ads POLICY        simulated advertisements: shown (default), skipped (no\n"
           "                      interstitials) or declined (rewarded ones pay nothing)\n"
           "\n"
           "Exit status: 0 success, 1 a failed expectation or script step, 2 a bad option or script.\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--check-data") {
            cl.checkData = true;
        } else if (a == "--script") {
            if (!TakeValue(args, i, cl.script, error)) return std::nullopt;
        } else if (a == "--save") {
            if (!TakeValue(args, i, cl.save, error)) return std::nullopt;
        } else if (a == "--data") {
            if (!TakeValue(args, i, cl.data, error)) return std::nullopt;
        } else if (a == "--ads") {
            if (!TakeValue(args, i, cl.ads, error)) return std::nullopt;
            if (cl.ads != "shown" && cl.ads != "skipped" && cl.ads != "declined") {
                error = "option --ads expects shown, skipped or declined, not '" + cl.ads + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            std::string v;
            if (!TakeValue(args, i, v, error)) return std::nullopt;
            std::uint32_t n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size()) {
                error = "option --seed expects a whole number from 0 to 4294967295, not '" + v + "'";
                return std::nullopt;
            }
            cl.seed = n;
        } else if (!a.empty() && a[0] != '-') {
            error = "unexpected argument '" + a + "' (options begin with --)";
            return std::nullopt;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (cl.headless && cl.script.empty() && !cl.help && !cl.version && !cl.checkData) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    return cl;
}

}  // namespace rg
