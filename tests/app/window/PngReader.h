#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rg::test {

// Reads 8-bit RGB and RGBA PNG files for the tests, with its own inflate (stored, fixed and
// dynamic Huffman blocks) so that it checks our writer instead of trusting it. Every chunk's
// CRC and the zlib Adler-32 are verified.
struct PngImage {
    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> pixels;  // rows top first

    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * channels]; }
};

bool DecodePng(const std::vector<std::uint8_t>& file, PngImage& out, std::string& error);
bool ReadPng(const std::string& path, PngImage& out, std::string& error);
// A zlib stream's content.
bool Inflate(const std::vector<std::uint8_t>& zlib, std::vector<std::uint8_t>& out, std::string& error);

}  // namespace rg::test
