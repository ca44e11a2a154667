#pragma once

#include <optional>
#include <string>

namespace rg {

// Where the store file lives when the command line names none: the per-user data directory.
class SavePath {
public:
    // $XDG_DATA_HOME/rollgold/save.db, or ~/.local/share/rollgold/save.db when XDG_DATA_HOME
    // is unset or not absolute; nothing (with error) when neither HOME nor XDG_DATA_HOME helps.
    static std::optional<std::string> Default(std::string& error);
    // The same from given variable values (empty means unset); for tests.
    static std::optional<std::string> FromEnvironment(const std::string& xdgDataHome, const std::string& home,
                                                      std::string& error);
    // Makes the directory that holds `file` (and its parents) when missing.
    static bool EnsureParentDirectory(const std::string& file, std::string& error);
};

}  // namespace rg
