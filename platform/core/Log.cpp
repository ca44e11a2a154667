/*
 * Sends each line either to the innermost live Capture or to standard error.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace rg {

namespace {
bool g_quiet = false;
}

Log::Capture*& Log::CurrentCapture() {
    static Capture* current = nullptr;
    return current;
}

void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

void Log::Write(Level level, const std::string& line) {
    // A capture is checked before the quiet flag, so it also gets Info lines while quiet, and gets
    // them without a prefix.
    if (Capture* c = CurrentCapture()) {
        c->_lines.push_back(line);
        return;
    }
    if (level == Level::Info && g_quiet) return;
    const char* prefix = level == Level::Error ? "error: " : (level == Level::Warning ? "warning: " : "");
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

// Captures nest as a stack through _previous, so they must be destroyed in reverse order of
// creation.
Log::Capture::Capture() : _previous(CurrentCapture()) { CurrentCapture() = this; }
Log::Capture::~Capture() { CurrentCapture() = _previous; }

int Log::Capture::Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : _lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace rg
