#include "app/CommandLine.h"

#include <charconv>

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
           "  --headless          run without a window (with --script)\n"
           "  --script FILE       run an automation script\n"
           "  --save PATH         the save file (default: the per-user data directory)\n"
           "  --data DIR          the game's data directory\n"
           "  --seed N            seed of the random numbers\n"
           "  --ads POLICY        simulated advertisements: shown, skipped, declined\n";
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
            unsigned n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || p != v.data() + v.size()) {
                error = "option --seed expects a non-negative integer, not '" + v + "'";
                return std::nullopt;
            }
            cl.seed = n;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return cl;
}

}  // namespace rg
