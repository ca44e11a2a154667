/*
 * Works out the save file's location from the environment and makes sure its directory exists.
 * Default reads the variables and hands them to FromEnvironment, which builds the path without
 * touching the disk.
 */
#include "app/SavePath.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rg {

std::optional<std::string> SavePath::FromEnvironment(const std::string& xdgDataHome, const std::string& home,
                                                     std::string& error) {
    namespace fs = std::filesystem;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute())
        return (fs::path(xdgDataHome) / "rollgold" / "save.db").string();
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / "rollgold" / "save.db").string();
    error = "cannot find the per-user data directory (neither XDG_DATA_HOME nor HOME is set); use --save PATH";
    return std::nullopt;
}

std::optional<std::string> SavePath::Default(std::string& error) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // getenv gives null for an unset variable, and a std::string cannot be built from null, so it
    // becomes empty text here.
    return FromEnvironment(xdg ? xdg : "", home ? home : "", error);
}

bool SavePath::EnsureParentDirectory(const std::string& file, std::string& error) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(file).parent_path();
    // A bare name such as "save.db" has an empty parent, meaning the current directory, so there
    // is nothing to make.
    if (dir.empty()) return true;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        error = "cannot make the directory " + dir.string() + " for the save file" +
                (ec ? ": " + ec.message() : std::string());
        return false;
    }
    return true;
}

}  // namespace rg
