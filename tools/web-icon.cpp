// Paints the browser build's home-screen icons with the HUD's own picture painter:
//   rollgold-web-icon FOLDER      writes FOLDER/icon-192.png and FOLDER/icon-512.png
#include <cstdio>
#include <string>
#include <vector>

#include "app/window/IconPainter.h"
#include "app/window/PngWriter.h"

namespace {
// A coin on the game's blue, with a margin that a round or squircle mask leaves whole.
std::vector<std::uint8_t> Icon(int size) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 0x30;
        pixels[i + 1] = 0x50;
        pixels[i + 2] = 0x7a;
        pixels[i + 3] = 0xff;
    }
    const int coin = size * 5 / 8, at = (size - coin) / 2;
    const std::vector<std::uint8_t> picture = rg::IconPainter().Paint("coin", coin);
    for (int y = 0; y < coin; ++y)
        for (int x = 0; x < coin; ++x) {
            const std::uint8_t* src = &picture[(static_cast<std::size_t>(y) * coin + x) * 4];
            std::uint8_t* dst = &pixels[(static_cast<std::size_t>(y + at) * size + x + at) * 4];
            const int a = src[3];
            for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((src[c] * a + dst[c] * (255 - a)) / 255);
        }
    return pixels;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rollgold-web-icon FOLDER\n");
        return 2;
    }
    for (int size : {192, 512}) {
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        std::string error;
        const std::vector<std::uint8_t> pixels = Icon(size);
        if (!rg::PngWriter::Write(path, size, size, 4, pixels.data(), error)) {
            std::fprintf(stderr, "rollgold-web-icon: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
