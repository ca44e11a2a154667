#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rg {

// The error log. Lines go to standard error unless a capture is installed (tests).
class Log {
public:
    enum class Level { Info, Warning, Error };

    static void Info(const std::string& line) { Write(Level::Info, line); }
    static void Warning(const std::string& line) { Write(Level::Warning, line); }
    static void Error(const std::string& line) { Write(Level::Error, line); }
    static void Write(Level level, const std::string& line);

    // Silences informational lines on standard error (headless runs and tests).
    static void SetQuiet(bool quiet);

    // Collects every line written while it lives, instead of printing it.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<std::string>& lines() const { return _lines; }
        // Number of captured lines that contain the given text.
        int Count(const std::string& text) const;

    private:
        friend class Log;
        std::vector<std::string> _lines;
        Capture* _previous;
    };

private:
    static Capture*& CurrentCapture();
};

}  // namespace rg
