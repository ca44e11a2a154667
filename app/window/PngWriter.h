#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rg {

// Encodes 8-bit RGB or RGBA images as PNG files without any library: each row is filtered
// (the PNG filter that suits it best), then compressed with our own deflate (LZ77 matches
// and the fixed Huffman code), wrapped in zlib with its Adler-32, in chunks with CRC-32.
class PngWriter {
public:
    // Rows top first, tightly packed; channels is 3 (RGB) or 4 (RGBA).
    static std::vector<std::uint8_t> Encode(int width, int height, int channels, const std::uint8_t* pixels);
    // Writes the file; false with a message in error when it cannot be written.
    static bool Write(const std::string& path, int width, int height, int channels, const std::uint8_t* pixels,
                      std::string& error);

    static std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
    static std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);
    // A zlib stream (RFC 1950) of the data, deflated with fixed Huffman codes.
    static std::vector<std::uint8_t> Deflate(const std::uint8_t* data, std::size_t size);
};

}  // namespace rg
