/*
 * Turns script text into a list of checked commands. Load reads a file of limited size and hands
 * its text to Parse, which cuts it into lines; Split breaks a line into words and ParseCommand
 * makes one ScriptCommand of them. The command table gives the kind and the number of arguments,
 * and small helpers check numbers and ranges. Nothing is kept between calls: a failure travels up
 * as an empty optional or false with a message in error, and Parse puts the file and line in front
 * of it and stops.
 */
#include "app/ScriptParser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "platform/core/DateTime.h"
#include "platform/core/TextFile.h"

namespace rg {

namespace {
using Kind = ScriptCommand::Kind;

// The usage of every command, as the messages show it.
struct Usage {
    const char* word;
    Kind kind;
    // Shown after "expects" when the argument count is wrong. It is empty where maxArgs is 0,
    // since the message then says "no arguments" instead.
    const char* args;
    // Both limits are inclusive and leave out the command word itself: drag takes 4 or 5, the
    // fifth being the optional duration.
    std::size_t minArgs, maxArgs;
};
// ParseCommand knows a command only through its row here and indexes the words by these counts, so
// lowering a minArgs needs a matching check in that command's case. expect has 1 to 3 because its
// two forms take 1 and 3; its case turns 2 away.
constexpr Usage kUsages[] = {
    {"wait", Kind::Wait, "SECONDS", 1, 1},
    {"frames", Kind::Frames, "N", 1, 1},
    {"tap", Kind::Tap, "X Y", 2, 2},
    {"touch", Kind::Touch, "X Y", 2, 2},
    {"drag", Kind::Drag, "X1 Y1 X2 Y2 [SECONDS]", 4, 5},
    {"drag-socket", Kind::DragSocket, "NAME1 NAME2 [SECONDS]", 2, 3},
    {"press", Kind::Press, "BUTTON", 1, 1},
    {"key", Kind::Key, "NAME", 1, 1},
    {"set", Kind::Set, "KEY int|float|string VALUE", 3, 3},
    {"now", Kind::Now, "YYYY-MM-DD HH:MM:SS", 1, 2},
    {"dump", Kind::Dump, "", 0, 0},
    {"expect", Kind::Expect, "PATH OP VALUE or invariants", 1, 3},
    {"screenshot", Kind::Screenshot, "PATH", 1, 1},
    {"window-size", Kind::WindowSize, "WIDTH HEIGHT", 2, 2},
    {"restart", Kind::Restart, "", 0, 0},
    {"ads", Kind::Ads, "shown|skipped|declined", 1, 1},
    {"quit", Kind::Quit, "", 0, 0},
};

constexpr double kDefaultDragSeconds = 0.3;
// The window's sides that window-size accepts.
constexpr long long kMinWindowSide = 64, kMaxWindowSide = 8192;

// The whole word must be a number: for "5x" strtod stops at the x, short of the end, and the word
// is refused. "nan", "inf" and an overflow like 1e999 convert but are not finite, so callers can
// compare the result with their limits without a NaN slipping through.
std::optional<double> Number(const std::string& word) {
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Decimal only, with the whole word used up: "1.5" and "1e3" stop early and are refused. errno is
// cleared first because strtoll sets it on overflow but does not reset it on success, so an old
// ERANGE would reject a good number.
std::optional<long long> Integer(const std::string& word) {
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(word.c_str(), &end, 10);
    if (end != word.c_str() + word.size() || errno == ERANGE) return std::nullopt;
    return v;
}

// Both edges belong to the screen: 0 and 1 pass, 1.01 does not. out is written only on success,
// and what names the argument in the message, such as "Y2".
bool ScreenFraction(const std::string& word, const char* what, double& out, std::string& error) {
    auto v = Number(word);
    if (!v || *v < 0 || *v > 1) {
        error = std::string(what) + " must be a screen fraction from 0 to 1, not '" + word + "'";
        return false;
    }
    out = *v;
    return true;
}

// wait passes zeroAllowed as true, the drags as false, so "wait 0" parses while a drag of 0
// seconds is refused. out keeps its former value on failure.
bool Seconds(const std::string& word, bool zeroAllowed, double& out, std::string& error) {
    auto v = Number(word);
    if (!v || *v < 0 || (!zeroAllowed && *v == 0)) {
        error = std::string("SECONDS must be a number ") + (zeroAllowed ? "of 0 or more" : "above 0") + ", not '" +
                word + "'";
        return false;
    }
    // Number has already refused infinity, so this catches large finite values. The limit is 365 *
    // 24 * 3600 = 31536000, and exactly that much still passes.
    if (*v > ScriptParser::kMaxSeconds) {
        error = "SECONDS must be at most " + std::to_string(static_cast<long long>(ScriptParser::kMaxSeconds)) +
                " (a simulated year), not '" + word + "'";
        return false;
    }
    out = *v;
    return true;
}

std::optional<ScriptCommand::Op> OpFromWord(const std::string& w) {
    using Op = ScriptCommand::Op;
    // The spelling comes from OpName, so it is kept in one place. An operator missing from this
    // list can't be used in a script, even if OpName knows it.
    for (Op op : {Op::Equal, Op::NotEqual, Op::Less, Op::LessEqual, Op::Greater, Op::GreaterEqual, Op::Contains,
                  Op::NotContains})
        if (w == ScriptCommand::OpName(op)) return op;
    return std::nullopt;
}
}  // namespace

// words and quoted grow together, one flag for each word, and ParseCommand relies on equal
// indexes. A blank or comment-only line gives an empty list, which is a success and not an error.
// A tab or a carriage return separates words like a space, so files with CRLF line ends work.
std::optional<std::vector<std::string>> ScriptParser::Split(std::string_view line, std::vector<bool>& quoted,
                                                            std::string& error) {
    std::vector<std::string> words;
    quoted.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            ++i;
            std::string word;
            bool closed = false;
            while (i < line.size()) {
                char k = line[i++];
                if (k == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (k == '"') {
                    closed = true;
                    break;
                } else {
                    word += k;
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return std::nullopt;
            }
            // Text glued to a closing quote, as in "a b"c, is an error instead of a second word. A
            // # may follow directly, as it starts a comment.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                error = "a closing quote must end its word";
                return std::nullopt;
            }
            // An empty pair of quotes gets here too and yields an empty word. It counts as an
            // argument, which is why ParseCommand checks some names for being empty.
            words.push_back(std::move(word));
            quoted.push_back(true);
        } else {
            // A # ends an unquoted word even without a space before it: a#b gives the word a. A
            // quote in the middle is an ordinary character, so a"b c" becomes the two words a"b
            // and c".
            std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') ++i;
            words.emplace_back(line.substr(start, i - start));
            quoted.push_back(false);
        }
    }
    return words;
}

// words must hold at least the command word, which Parse makes sure of by skipping empty lines.
// Once the argument count has passed the table's limits, each case may read its required words
// directly; optional ones are read only after a look at args.
std::optional<ScriptCommand> ScriptParser::ParseCommand(const std::vector<std::string>& words,
                                                        const std::vector<bool>& quoted, std::string& error) {
    const Usage* usage = nullptr;
    for (const Usage& u : kUsages)
        if (words[0] == u.word) usage = &u;
    if (!usage) {
        error = "unknown command '" + words[0] + "' (commands: wait, frames, tap, drag, drag-socket, press, key, " +
                "set, now, dump, expect, screenshot, window-size, restart, ads, quit)";
        return std::nullopt;
    }
    const std::size_t args = words.size() - 1;
    if (args < usage->minArgs || args > usage->maxArgs) {
        error = std::string(usage->word) + " expects " +
                (usage->maxArgs == 0 ? std::string("no arguments") : std::string(usage->args)) + ", got " +
                std::to_string(args) + (args == 1 ? " argument" : " arguments");
        // Too many arguments often come from a value with spaces: screenshot my shot.png has two
        // where one is allowed. Commands without arguments don't get this hint.
        if (args > usage->maxArgs && usage->maxArgs > 0) error += " (put quotes around a value with spaces)";
        return std::nullopt;
    }

    ScriptCommand c;
    c.kind = usage->kind;
    switch (c.kind) {
        case Kind::Wait:
            if (!Seconds(words[1], true, c.seconds, error)) return std::nullopt;
            break;
        case Kind::Frames: {
            auto n = Integer(words[1]);
            // The range is checked on the wide integer before the cast below. kMaxFrames is
            // 1892160000, under the 32-bit limit of 2147483647, so the cast to int loses nothing.
            if (!n || *n < 0 || *n > kMaxFrames) {
                error = "N must be a whole number of 0 or more and at most " + std::to_string(kMaxFrames) +
                        " (a simulated year), not '" + words[1] + "'";
                return std::nullopt;
            }
            c.frames = static_cast<int>(*n);
            break;
        }
        case Kind::Tap:
        case Kind::Touch:
            if (!ScreenFraction(words[1], "X", c.x1, error) || !ScreenFraction(words[2], "Y", c.y1, error))
                return std::nullopt;
            break;
        case Kind::Drag:
            if (!ScreenFraction(words[1], "X1", c.x1, error) || !ScreenFraction(words[2], "Y1", c.y1, error) ||
                !ScreenFraction(words[3], "X2", c.x2, error) || !ScreenFraction(words[4], "Y2", c.y2, error))
                return std::nullopt;
            // The default goes in first, and Seconds replaces it only when a fifth argument is
            // given and valid.
            c.seconds = kDefaultDragSeconds;
            if (args == 5 && !Seconds(words[5], false, c.seconds, error)) return std::nullopt;
            break;
        case Kind::DragSocket:
            c.name = words[1];
            c.name2 = words[2];
            c.seconds = kDefaultDragSeconds;
            if (args == 3 && !Seconds(words[3], false, c.seconds, error)) return std::nullopt;
            break;
        case Kind::Press:
            c.name = words[1];
            break;
        case Kind::Key: {
            auto key = KeyCodeFromName(words[1]);
            // A name that maps to KeyCode::None is refused like an unknown one, so a parsed key
            // command holds a real key.
            if (!key || *key == KeyCode::None) {
                error = "unknown key '" + words[1] + "' (names like Escape, Space, Return, A, 1, F11, UpArrow)";
                return std::nullopt;
            }
            c.key = *key;
            break;
        }
        case Kind::Set: {
            c.name = words[1];
            if (c.name.empty()) {
                error = "set needs a key name";
                return std::nullopt;
            }
            const std::string& type = words[2];
            const std::string& value = words[3];
            if (type == "int") {
                auto v = Integer(value);
                // Integer yields 64 bits, so the 32-bit range is a separate test: 2147483647
                // passes and 2147483648 is refused.
                if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) {
                    error = "set " + c.name + " int: '" + value + "' is not a whole number that fits 32 bits";
                    return std::nullopt;
                }
                c.valueType = ScriptCommand::ValueType::Int;
                c.intValue = *v;
            } else if (type == "float") {
                auto v = Number(value);
                if (!v) {
                    error = "set " + c.name + " float: '" + value + "' is not a number";
                    return std::nullopt;
                }
                c.valueType = ScriptCommand::ValueType::Float;
                c.floatValue = *v;
            } else if (type == "string") {
                c.valueType = ScriptCommand::ValueType::String;
            } else {
                error = "set: the type must be int, float or string, not '" + type + "'";
                return std::nullopt;
            }
            // The text as written is kept for all three types; for a string it is the value
            // itself.
            c.value = value;
            break;
        }
        case Kind::Now: {
            // The moment may be one quoted word or two plain ones, date and time. Two are joined
            // by a single space, so both forms give TryParse the same text.
            c.name = args == 2 ? words[1] + " " + words[2] : words[1];
            if (!DateTime::TryParse(c.name)) {
                error = "now expects a moment like 2026-01-31 08:00:00, not '" + c.name + "'";
                return std::nullopt;
            }
            break;
        }
        case Kind::Expect: {
            // Only the bare word selects this form, which changes the kind set from the table. In
            // quotes it falls through to the count check below and fails as a single argument.
            if (args == 1 && words[1] == "invariants" && !quoted[1]) {
                c.kind = Kind::ExpectInvariants;
                break;
            }
            if (args != 3) {
                error = "expect expects PATH OP VALUE or invariants, got " + std::to_string(args) +
                        (args == 1 ? " argument" : " arguments");
                return std::nullopt;
            }
            auto path = DumpPath::Parse(words[1], error);
            if (!path) return std::nullopt;
            c.path = std::move(*path);
            auto op = OpFromWord(words[2]);
            if (!op) {
                error = "unknown operator '" + words[2] + "' (==, !=, <, <=, >, >=, contains, !contains)";
                return std::nullopt;
            }
            c.op = *op;
            c.value = words[3];
            // Quotes are gone from the word by now, so 3 and "3" have the same value. This flag is
            // what still tells them apart.
            c.valueQuoted = quoted[3];
            break;
        }
        case Kind::Screenshot:
            c.name = words[1];
            if (c.name.empty()) {
                error = "screenshot needs a file path";
                return std::nullopt;
            }
            break;
        case Kind::WindowSize: {
            auto w = Integer(words[1]), h = Integer(words[2]);
            if (!w || !h || *w < kMinWindowSide || *h < kMinWindowSide || *w > kMaxWindowSide || *h > kMaxWindowSide) {
                error = "window-size expects whole numbers of window points from " + std::to_string(kMinWindowSide) +
                        " to " + std::to_string(kMaxWindowSide) + ", not '" + words[1] + " " + words[2] + "'";
                return std::nullopt;
            }
            c.width = static_cast<int>(*w);
            c.height = static_cast<int>(*h);
            break;
        }
        case Kind::Ads:
            c.name = words[1];
            if (c.name != "shown" && c.name != "skipped" && c.name != "declined") {
                error = "ads expects shown, skipped or declined, not '" + c.name + "'";
                return std::nullopt;
            }
            break;
        // No table row has the kind ExpectInvariants; it arises only inside the Expect case above.
        case Kind::Dump:
        case Kind::ExpectInvariants:
        case Kind::Restart:
        case Kind::Quit:
            break;
    }
    return c;
}

std::optional<Script> ScriptParser::Parse(std::string_view text, const std::string& file, std::string& error) {
    Script script;
    script.file = file;
    int lineNumber = 0;
    std::size_t pos = 0;
    // The test is <= so that the piece after the last newline is visited too: "quit\n" has size 5,
    // and after the first line pos is 5, which gives an empty second line. Then pos becomes 6 and
    // the loop ends. An empty text gives a script without commands.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        ++lineNumber;
        pos = end + 1;

        std::vector<bool> quoted;
        std::string why;
        auto words = Split(line, quoted, why);
        if (words && !words->empty()) {
            auto command = ParseCommand(*words, quoted, why);
            if (command) {
                command->line = lineNumber;
                // source keeps the line as written, with its indentation and comment, less
                // trailing spaces and carriage returns.
                std::string_view source = line;
                while (!source.empty() && (source.back() == '\r' || source.back() == ' ')) source.remove_suffix(1);
                command->source = std::string(source);
                script.commands.push_back(std::move(*command));
                continue;
            }
        }
        // A blank line also comes here, with why still empty, and is passed over. A failed line
        // has its reason in why, so a new error path in Split or ParseCommand must set a message
        // or its line would be dropped silently.
        if (!why.empty()) {
            error = file + ":" + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        }
    }
    return script;
}

std::optional<Script> ScriptParser::Load(const std::string& file, std::string& error) {
    std::string why;
    auto text = TextFile::Read(file, kMaxFileBytes, why);
    if (!text) {
        // The reason is added in brackets except for a missing file. The test compares the exact
        // wording that TextFile::Read gives, so a change there would alter this message.
        error = file + ": cannot read the script file" + (why == "is missing" ? "" : " (it " + why + ")");
        return std::nullopt;
    }
    return Parse(*text, file, error);
}

}  // namespace rg
