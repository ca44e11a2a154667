/*
 * Turns the frame in GL's back buffer into a PNG on disk and chooses where such pictures go. Save
 * reads the pixels as top-first RGB, makes the target folder and hands the rows to the PNG writer.
 * NextPath can supply the path, from the first usable pictures folder and the local time. No state
 * is kept between calls, but reading needs a current GL context and a frame not yet swapped.
 */
#include "app/window/Screenshot.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "app/SavePath.h"
#include "app/window/GlApi.h"
#include "app/window/PngWriter.h"

namespace rg {

namespace {
std::string Home() {
    const char* h = std::getenv("HOME");
    return h ? h : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" in ~/.config/user-dirs.dirs.
std::string FromUserDirs() {
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    std::string file = (cfg && *cfg ? std::string(cfg) : Home() + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        // The size test keeps a lone quote, which is both front and back, from making size() - 2
        // wrap around.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // With HOME=/home/u, $HOME/Pics loses its first five characters and becomes /home/u/Pics.
        if (v.rfind("$HOME", 0) == 0) v = Home() + v.substr(5);
        return v;
    }
    return "";
}

bool IsDir(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}
}  // namespace

std::vector<std::uint8_t> Screenshot::ReadBackBuffer(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    gl::ReadBuffer(GL_BACK);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // In a picture 3 rows high, output row 0 comes from GL row 2; the alpha byte of each pixel
        // is dropped below.
        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        std::uint8_t* dst = rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return rgb;
}

bool Screenshot::Save(const std::string& path, int width, int height, std::string& error) {
    // Checked before the buffers are sized, as a negative width would turn into a huge size_t.
    if (width <= 0 || height <= 0) {
        error = "the window has no pixels to save";
        return false;
    }
    std::vector<std::uint8_t> rgb = ReadBackBuffer(width, height);
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return PngWriter::Write(path, width, height, 3, rgb.data(), error);
}

std::string Screenshot::PicturesDirectory() {
    // The first three candidates must already exist, so a configured but missing folder falls
    // through to the next; only the last choice is created.
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && IsDir(env)) return env;
    if (std::string d = FromUserDirs(); IsDir(d)) return d;
    if (std::string d = Home() + "/Pictures"; IsDir(d)) return d;
    // The per-user data directory, where the saves live (SDL's preference path on Linux).
    std::string error;
    auto save = SavePath::Default(error);
    std::string dir =
        save ? (std::filesystem::path(*save).parent_path() / "screenshots").string() : std::string(1, '.');
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::string Screenshot::NextPath() {
    std::string dir = PicturesDirectory();
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string base = dir + "/rollgold-" + stamp;
    std::string path = base + ".png";
    std::error_code ec;
    // A second picture within the same second gets -2, the next -3. If exists() fails it returns
    // false, which ends the loop.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) path = base + "-" + std::to_string(n) + ".png";
    return path;
}

}  // namespace rg
