/*
 * Loads a whole file into a string under a size limit and probes whether a directory can be
 * listed. Both entry points look the path up first, and each failure returns at once with a short
 * phrase in the caller's error string, which is left untouched on success. Reading goes from the
 * lookup by name to a check of the opened descriptor, then a chunked read, and last a scan of the
 * content.
 */
#include "platform/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace rg {

namespace fs = std::filesystem;

namespace {

// What the path names when it is not a regular file, or "" when it is one.
std::string NotARegularFile(const fs::file_status& status) {
    switch (status.type()) {
        case fs::file_type::regular:
            return "";
        case fs::file_type::not_found:
            return "is missing";
        case fs::file_type::directory:
            return "is a directory, not a file";
        case fs::file_type::fifo:
            return "is a FIFO, not a regular file";
        case fs::file_type::character:
        case fs::file_type::block:
            return "is a device, not a regular file";
        case fs::file_type::socket:
            return "is a socket, not a regular file";
        default:
            return "is not a regular file";
    }
}

}  // namespace

std::optional<std::string> TextFile::Read(const std::string& path, std::size_t maxBytes, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing path may also set ec, so it passes here and is reported as "is missing" below.
    if (ec && status.type() != fs::file_type::not_found) {
        error = "cannot be looked up (" + ec.message() + ")";
        return std::nullopt;
    }
    if (std::string what = NotARegularFile(status); !what.empty()) {
        error = what;
        return std::nullopt;
    }
    // Opened without blocking and checked again: the name may have been swapped for a FIFO.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be read (") + std::strerror(errno) + ")";
        return std::nullopt;
    }
    struct stat st {};
    // fstat looks at the descriptor, so the type and size belong to the file actually opened,
    // whatever the name points to by now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "is not a regular file";
        return std::nullopt;
    }
    // The limit is inclusive: with maxBytes 10, a file of 10 bytes is read and one of 11 is
    // refused before any read.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        error = "is " + std::to_string(st.st_size) + " bytes; at most " + std::to_string(maxBytes) + " are read";
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the call before it delivered data, so the read is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is built before close, which could overwrite errno.
            error = std::string("cannot be read (") + std::strerror(errno) + ")";
            ::close(fd);
            return std::nullopt;
        }
        // Zero means end of file; an empty file therefore yields an empty string, not nullopt.
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked after each chunk, so text never exceeds the limit by more than one buffer, 65536
        // bytes.
        if (text.size() > maxBytes) {  // the file grew while it was read
            ::close(fd);
            error = "is more than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
    }
    ::close(fd);
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
        error = "holds a NUL byte at offset " + std::to_string(nul) + "; it is not a text file";
        return std::nullopt;
    }
    return text;
}

bool TextFile::IsReadableDirectory(const std::string& path, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        error = "cannot be looked up (" + ec.message() + ")";
        return false;
    }
    if (status.type() == fs::file_type::not_found) {
        error = "is missing";
        return false;
    }
    if (status.type() != fs::file_type::directory) {
        error = "is not a directory";
        return false;
    }
    // Constructing the iterator opens the directory, which shows a lack of read permission that
    // the status lookup does not. An empty directory still counts as readable.
    fs::directory_iterator it(path, ec);
    if (ec) {
        error = "cannot be read (" + ec.message() + ")";
        return false;
    }
    return true;
}

}  // namespace rg
