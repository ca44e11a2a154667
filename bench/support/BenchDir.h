/*
 * Owns a unique temporary directory for the life of the object and builds paths inside it, using
 * the shared /tmp if none can be made.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace rg::bench {

// A fresh directory for one benchmark's files, removed afterwards.
class BenchDir {
public:
    BenchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "rollgold-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated
        // copy.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        _path = mkdtemp(buf.data()) ? buf.data() : "/tmp";
    }
    ~BenchDir() {
        std::error_code ec;
        // The shared fallback must never be deleted.
        if (_path != "/tmp") std::filesystem::remove_all(_path, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    std::string File(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

}  // namespace rg::bench
