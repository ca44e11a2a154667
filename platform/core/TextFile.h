#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace rg {

// Reads a text file that the game was told to read (a data file, a script) without ever
// blocking or reading without bound: the path must name a regular file (not a directory, a
// FIFO or a device) of at most maxBytes, and the text must hold no NUL byte. Every problem,
// including a path the system cannot look up (a name too long, a directory without
// permission), is one message in `error`, never an exception.
class TextFile {
public:
    // The whole text, or nothing with error set to what is wrong ("is a directory", "is
    // 9000000 bytes; at most 4194304 are read", ...), without the path.
    static std::optional<std::string> Read(const std::string& path, std::size_t maxBytes, std::string& error);
    // Whether the path names a directory that can be listed; error says why not.
    static bool IsReadableDirectory(const std::string& path, std::string& error);
};

}  // namespace rg
