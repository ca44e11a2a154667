#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rg {

// Pictures of what the window shows.
class Screenshot {
public:
    // The drawn back buffer as RGB rows, top row first (GL reads bottom first).
    static std::vector<std::uint8_t> ReadBackBuffer(int width, int height);
    // Reads the back buffer and writes it as a PNG file; false with a message in error.
    static bool Save(const std::string& path, int width, int height, std::string& error);
    // Where F12 puts its pictures: XDG_PICTURES_DIR (from the environment or user-dirs.dirs),
    // else ~/Pictures when it exists, else a "screenshots" folder in the per-user data
    // directory beside the save file (SDL's preference path).
    static std::string PicturesDirectory();
    // A new file name there, rollgold-YYYYMMDD-HHMMSS.png (with a number when taken).
    static std::string NextPath();
};

}  // namespace rg
