/*
 * Gives each store test its own directory on the real file system, with helpers to read, write and
 * find files in it. Its lifetime is the directory's, so declare it before any store that keeps a
 * file there open.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rg::test {

// A fresh directory under the system's temporary directory, removed with its files.
class StoreTestDir {
public:
    StoreTestDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "rollgold-store-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable buffer ending in NUL.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        _path = mkdtemp(buf.data()) ? buf.data() : "";
    }
    ~StoreTestDir() {
        // With an error code, remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    // A copy would remove the same directory a second time.
    StoreTestDir(const StoreTestDir&) = delete;
    StoreTestDir& operator=(const StoreTestDir&) = delete;

    const std::string& path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

    // Names of the files in the directory whose name contains the text.
    std::vector<std::string> FilesContaining(const std::string& text) const {
        std::vector<std::string> out;
        // Looks at this level only, in no particular order.
        for (const auto& e : std::filesystem::directory_iterator(_path)) {
            std::string name = e.path().filename().string();
            if (name.find(text) != std::string::npos) out.push_back(name);
        }
        return out;
    }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before returning.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string _path;
};

}  // namespace rg::test
