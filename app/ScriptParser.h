#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Script.h"

namespace rg {

// Reads automation scripts: one command a line, words separated by spaces, "double quotes"
// around a word with spaces (\" and \\ inside), `#` to the end of the line a comment
// (outside quotes), blank lines ignored. Every argument is checked here, so a script that
// parses runs without surprises of syntax.
class ScriptParser {
public:
    // No script means to run longer than a simulated year: a wait, a drag or a frame count
    // beyond it is a slip (1e300 would never end).
    static constexpr double kMaxSeconds = 365.0 * 24 * 3600;
    static constexpr long long kMaxFrames = 365LL * 24 * 3600 * 60;
    // No script is larger; a bigger file is refused unread.
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

    // The script from its text; on the first bad line nothing, with error set to
    // "FILE:LINE: what is wrong".
    static std::optional<Script> Parse(std::string_view text, const std::string& file, std::string& error);
    // The script from a file (error "FILE: cannot read ..." when it is missing, not a regular
    // file, larger than kMaxFileBytes or holds a NUL byte).
    static std::optional<Script> Load(const std::string& file, std::string& error);

    // The words of one line, comment removed; nothing with error on an unclosed quote.
    // quoted[i] tells whether word i was written in quotes.
    static std::optional<std::vector<std::string>> Split(std::string_view line, std::vector<bool>& quoted,
                                                         std::string& error);

private:
    // One command from its words; nothing with error (without the file and line).
    static std::optional<ScriptCommand> ParseCommand(const std::vector<std::string>& words,
                                                     const std::vector<bool>& quoted, std::string& error);
};

}  // namespace rg
