/*
 * Turns the program's arguments into a CommandLine value, or into one error message for the user.
 * Parse walks the arguments once, and helpers fetch and check the values that follow an option.
 * The first bad argument ends the walk, while rules that tie options together wait until all are
 * read, so their order does not matter. Parse does not look at the paths it stores; CheckPaths
 * tests the data directory as a separate step. Usage holds the help text, and the two version
 * functions translate between the option's spelling and the enum.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/Bot.h"
#include "platform/core/FloatText.h"
#include "platform/core/TextFile.h"

namespace rg {

namespace {
// Moves `i` onto the value, so the caller's loop steps past it to the next option. An empty value
// counts as missing, which lets Parse read an empty script or report field as "not given". The
// value is taken as it stands, even when it begins with a dash.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string& out, std::string& error) {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option " + args[i] + " needs a value";
        return false;
    }
    out = args[++i];
    return true;
}

// Seconds: a finite number >= 0.
bool TakeSeconds(const std::vector<std::string>& args, std::size_t& i, std::optional<float>& out, std::string& error) {
    // The option's name is copied first, because TakeValue moves `i` on and args[i] is then the
    // value.
    std::string opt = args[i], v;
    if (!TakeValue(args, i, v, error)) return false;
    char* end = nullptr;
    float s = std::strtof(v.c_str(), &end);
    // strtof stops at the first character it cannot use, so the end must be the end of the text:
    // "5s" stops at the s and is refused. The finite test refuses "nan", "inf" and numbers too
    // large for a float, such as "1e50".
    if (end != v.c_str() + v.size() || !std::isfinite(s) || s < 0) {
        error = "option " + opt + " expects a number of seconds >= 0, not '" + v + "'";
        return false;
    }
    out = s;
    return true;
}
}  // namespace

// The defaults and limits here are plain text, not taken from the fields or the checks in Parse,
// so a change to an option has to be made in both places.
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
           "  --game-version 1|2|3|none\n"
           "                      the game variant, for designers (default 1, the shipped one)\n"
           "  --simulate SECONDS  let a bot play SECONDS of game time without a window and print\n"
           "                      a JSON summary (on a fresh save unless --save is given)\n"
           "  --bot NAME          the simulation's player: greedy (default), planner or chaos\n"
           "  --report DIR        also write summary.json, timeline.csv and gold.svg into DIR\n"
           "\n"
           "Window (the default when --headless is not given):\n"
           "  --window-size WxH   the window's size in points (default 540x960)\n"
           "  --fullscreen        start in fullscreen (F11 or Alt+Enter toggles it)\n"
           "  --window-demo       show the built-in demo board instead of the game\n"
           "  --screenshot-after SECONDS PATH\n"
           "                      after SECONDS of play, save a PNG of the window to PATH and quit\n"
           "  --window-bench SECONDS\n"
           "                      draw the full demo board without vsync for SECONDS, then print\n"
           "                      frame times, start-up time and peak memory; with --script and\n"
           "                      --save, the real game is measured once the script has ended\n"
           "Keys: F11 fullscreen, F12 screenshot (into the pictures folder), Esc closes a panel.\n"
           "\n"
           "Exit status: 0 success, 1 a failed expectation or script step, 2 a bad option or script.\n";
}

// Matches the exact spelling, so "01" or "None" gives nullopt, which Parse reports as an error.
std::optional<GameVersion> CommandLine::ParseGameVersion(const std::string& text) {
    if (text == "1") return GameVersion::Version1;
    if (text == "2") return GameVersion::Version2;
    if (text == "3") return GameVersion::Version3;
    if (text == "none") return GameVersion::None;
    return std::nullopt;
}

// The inverse of ParseGameVersion: each text returned here parses back to the same version.
const char* CommandLine::GameVersionValue(GameVersion version) {
    switch (version) {
        case GameVersion::Version1:
            return "1";
        case GameVersion::Version2:
            return "2";
        case GameVersion::Version3:
            return "3";
        case GameVersion::None:
            return "none";
    }
    // Reached when the value is none of the enumerators above.
    return "1";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    bool botGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // `a` stays bound to the option while the helpers move `i` over its values. An option
        // given twice overwrites its earlier value.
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
        } else if (a == "--game-version") {
            std::string v;
            if (!TakeValue(args, i, v, error)) return std::nullopt;
            cl.gameVersion = ParseGameVersion(v);
            if (!cl.gameVersion) {
                error = "option --game-version expects 1, 2, 3 or none, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--window-demo") {
            cl.windowDemo = true;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--screenshot-after") {
            if (!TakeSeconds(args, i, cl.screenshotAfter, error)) return std::nullopt;
            // Replaces TakeValue's message: `i` now stands on the seconds, so for
            // "--screenshot-after 5" it would say that option 5 needs a value.
            if (!TakeValue(args, i, cl.screenshotPath, error)) {
                error = "option --screenshot-after needs SECONDS and a PATH";
                return std::nullopt;
            }
        } else if (a == "--window-bench") {
            if (!TakeSeconds(args, i, cl.benchSeconds, error)) return std::nullopt;
        } else if (a == "--window-size") {
            std::string v;
            if (!TakeValue(args, i, v, error)) return std::nullopt;
            int w = 0, h = 0;
            std::size_t x = v.find_first_of("xX");
            // Without an x the range is empty, so from_chars fails and `w` stays 0.
            auto [p1, e1] = std::from_chars(v.data(), v.data() + (x == std::string::npos ? 0 : x), w);
            // With no x there is no second half to point at, so the failure is made by hand
            // instead of adding to npos.
            auto [p2, e2] = x == std::string::npos ? std::from_chars_result{v.data(), std::errc::invalid_argument}
                                                   : std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
            // Both numbers must fill their halves: "540x960" passes, while "540x960x2" leaves "x2"
            // unread and is refused. The missing x is tested first, since `v.data() + x` means
            // nothing without it. Each side must be from 64 to 16384.
            if (x == std::string::npos || e1 != std::errc() || p1 != v.data() + x || e2 != std::errc() ||
                p2 != v.data() + v.size() || w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "option --window-size expects WIDTHxHEIGHT of at least 64x64, not '" + v + "'";
                return std::nullopt;
            }
            cl.windowWidth = w;
            cl.windowHeight = h;
        } else if (a == "--seed") {
            std::string v;
            if (!TakeValue(args, i, v, error)) return std::nullopt;
            std::uint32_t n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // The unsigned 32-bit type sets the range: "4294967296" comes back as out of range and
            // "-1" as invalid. The pointer test refuses trailing text such as "12a".
            if (ec != std::errc() || p != v.data() + v.size()) {
                error = "option --seed expects a whole number from 0 to 4294967295, not '" + v + "'";
                return std::nullopt;
            }
            cl.seed = n;
        } else if (a == "--simulate") {
            std::string v;
            if (!TakeValue(args, i, v, error)) return std::nullopt;
            // Text that does not parse becomes 0, which the test below refuses with the same
            // message as a zero or negative time.
            const double seconds = FloatText::Parse(v).value_or(0);
            if (!std::isfinite(seconds) || seconds <= 0 || seconds > kMaxSimulatedSeconds) {
                error = "option --simulate expects game seconds above 0 and at most 100000000, not '" + v + "'";
                return std::nullopt;
            }
            cl.simulate = seconds;
        } else if (a == "--bot") {
            if (!TakeValue(args, i, cl.bot, error)) return std::nullopt;
            if (!Bot::Exists(cl.bot)) {
                error = "option --bot expects " + Bot::NameList() + ", not '" + cl.bot + "'";
                return std::nullopt;
            }
            // Remembers that the option was given, for the check after the loop that --bot comes
            // with --simulate.
            botGiven = true;
        } else if (a == "--report") {
            if (!TakeValue(args, i, cl.report, error)) return std::nullopt;
        } else if (!a.empty() && a[0] != '-') {
            // A lone word lands here; an empty argument goes to the unknown option branch below.
            error = "unexpected argument '" + a + "' (options begin with --)";
            return std::nullopt;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // From here on the whole line has been read, so these checks see each option wherever it
    // stood.
    if (cl.simulate && !cl.script.empty()) {
        error = "--simulate and --script cannot be used together";
        return std::nullopt;
    }
    if (!cl.simulate && (botGiven || !cl.report.empty())) {
        // When both are given without --simulate, the message names --bot.
        error = std::string(botGiven ? "--bot" : "--report") + " needs --simulate SECONDS";
        return std::nullopt;
    }
    // --simulate, --help, --version and --check-data each lift the need for a script, so
    // "--headless --version" is accepted.
    if (cl.headless && cl.script.empty() && !cl.simulate && !cl.help && !cl.version && !cl.checkData) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    return cl;
}

// An empty `data` means that --data was not given, and passes unchecked. Otherwise `why` supplies
// the end of the message, after the quoted path. The save and script paths are not tested here.
bool CommandLine::CheckPaths(std::string& error) const {
    std::string why;
    if (!data.empty() && !TextFile::IsReadableDirectory(data, why)) {
        error = "--data: '" + data + "' " + why;
        return false;
    }
    return true;
}

}  // namespace rg
