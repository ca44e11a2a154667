/*
 * Turns raw pixels into a PNG in memory and writes it out. Encode filters the rows into one
 * buffer, Deflate compresses it through BitWriter, Symbol and Match, and Chunk wraps the result
 * with its length and CRC. Bit and byte order matter throughout: deflate fills bytes from the low
 * bit, Huffman codes enter high bit first, and PNG and zlib integers are big-endian. Unusable
 * arguments surface as an empty vector from Encode, which Write reports as an error.
 */
#include "app/window/PngWriter.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rg {

namespace {

// Writes bits least significant first, as deflate packs them.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : _out(out) {}
    // value must have no bits set above count, or they would spill into the next field. At most 7
    // bits wait between calls, so 32 more fit the accumulator.
    void Bits(std::uint32_t value, int count) {
        _acc |= static_cast<std::uint64_t>(value) << _n;
        _n += count;
        while (_n >= 8) {
            _out.push_back(static_cast<std::uint8_t>(_acc));
            _acc >>= 8;
            _n -= 8;
        }
    }
    // A Huffman code goes out most significant bit first.
    void Code(std::uint32_t code, int length) {
        // The code 110 of length 3 becomes 011, which Bits then sends low bit first as 1, 1, 0.
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Bits(reversed, length);
    }
    void Flush() {
        if (_n > 0) _out.push_back(static_cast<std::uint8_t>(_acc));
        _acc = 0;
        _n = 0;
    }

private:
    std::vector<std::uint8_t>& _out;
    std::uint64_t _acc = 0;
    int _n = 0;
};

// Entry i belongs to symbol 257 + i: the shortest length it covers, and in the next table how many
// extra bits pick the exact one.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                           33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// A literal or length symbol in the fixed Huffman code.
void Symbol(BitWriter& w, int sym) {
    if (sym < 144)
        w.Code(0x30 + sym, 8);
    else if (sym < 256)
        w.Code(0x190 + (sym - 144), 9);
    else if (sym < 280)
        w.Code(sym - 256, 7);
    else
        w.Code(0xc0 + (sym - 280), 8);
}

// Needs a length of at least 3 and a distance of at least 1, or a search would run off the front
// of its table. Length 20 finds base 19 at index 12: symbol 269, then 1 in 2 extra bits. Distance
// 100 finds 97 at index 13: code 13, then 3 in 5 extra bits.
void Match(BitWriter& w, int length, int distance) {
    int li = 28;
    while (kLengthBase[li] > length) --li;
    Symbol(w, 257 + li);
    if (kLengthExtra[li]) w.Bits(length - kLengthBase[li], kLengthExtra[li]);
    int di = 29;
    while (kDistBase[di] > distance) --di;
    w.Code(di, 5);
    if (kDistExtra[di]) w.Bits(distance - kDistBase[di], kDistExtra[di]);
}

void Chunk(std::vector<std::uint8_t>& png, const char type[4], const std::vector<std::uint8_t>& data) {
    auto be32 = [&png](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(v >> s));
    };
    be32(static_cast<std::uint32_t>(data.size()));
    // An offset, not a pointer, because the inserts may move the buffer. The CRC covers type and
    // data but not the length, hence the + 4.
    std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    be32(PngWriter::Crc32(png.data() + typeAt, data.size() + 4));
}

// Picks the neighbour nearest to a + b - c. With a = 10, b = 20, c = 12 the estimate is 18, so b
// wins. Ties must go to a, then b, since a decoder repeats the same choice.
int Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

std::uint32_t PngWriter::Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // The inversions at both ends cancel between calls, so passing one result as crc continues the
    // checksum over the next block.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t PngWriter::Adler32(const std::uint8_t* data, std::size_t size) {
    // Empty input gives 1; the single byte 97 gives a = b = 98, that is 0x00620062.
    std::uint32_t a = 1, b = 0;
    while (size > 0) {
        // 5552 bytes is the most that can be summed before the sums may overflow.
        std::size_t n = size < 5552 ? size : 5552;
        size -= n;
        while (n--) {
            a += *data++;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> PngWriter::Deflate(const std::uint8_t* data, std::size_t size) {
    // The zlib header: read big-endian, 0x7801 = 30721 = 31 * 991, a multiple of 31 as the format
    // demands.
    std::vector<std::uint8_t> out = {0x78, 0x01};
    out.reserve(size / 4 + 64);
    BitWriter w(out);
    w.Bits(1, 1);  // the final block
    w.Bits(1, 2);  // fixed Huffman codes
    // Greedy LZ77 over a 32 KiB window, with hash chains on three-byte prefixes.
    constexpr int kWindow = 32768, kHashBits = 15, kMaxChain = 48, kMinMatch = 3, kMaxMatch = 258;
    // head holds the newest position for each hash and prev, a ring of 32768 slots, the one before
    // it; -1 ends a chain.
    std::vector<int> head(1 << kHashBits, -1), prev(kWindow, -1);
    auto hash = [data](std::size_t i) {
        std::uint32_t v = data[i] | (data[i + 1] << 8) | (data[i + 2] << 16);
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    auto insert = [&](std::size_t i) {
        if (i + kMinMatch > size) return;
        std::uint32_t h = hash(i);
        prev[i % kWindow] = head[h];
        head[h] = static_cast<int>(i);
    };
    std::size_t i = 0;
    while (i < size) {
        int bestLen = 0, bestDist = 0;
        if (i + kMinMatch <= size) {
            int cand = head[hash(i)];
            std::size_t maxLen = std::min<std::size_t>(kMaxMatch, size - i);
            for (int chain = 0; cand >= 0 && chain < kMaxChain; ++chain) {
                std::size_t dist = i - static_cast<std::size_t>(cand);
                if (dist > kWindow - 1 || dist == 0) break;
                // A longer match must also agree at the byte just past the best so far, so one
                // look rejects the rest. bestLen is still below maxLen here, which keeps the index
                // inside data.
                if (data[cand + bestLen] == data[i + bestLen]) {
                    // A match may overlap the bytes it produces: in "aaaa" the first a is a
                    // literal and the rest a match of length 3 at distance 1.
                    std::size_t len = 0;
                    while (len < maxLen && data[cand + len] == data[i + len]) ++len;
                    if (static_cast<int>(len) > bestLen) {
                        bestLen = static_cast<int>(len);
                        bestDist = static_cast<int>(dist);
                        if (len == maxLen) break;
                    }
                }
                int next = prev[cand % kWindow];
                if (next >= cand) break;  // the slot was reused by a newer position
                cand = next;
            }
        }
        if (bestLen >= kMinMatch) {
            Match(w, bestLen, bestDist);
            // Positions inside the match are indexed too, so that later matches can start there.
            for (int k = 0; k < bestLen; ++k) insert(i + k);
            i += bestLen;
        } else {
            Symbol(w, data[i]);
            insert(i);
            ++i;
        }
    }
    Symbol(w, 256);
    w.Flush();
    std::uint32_t adler = Adler32(data, size);
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(adler >> s));
    return out;
}

std::vector<std::uint8_t> PngWriter::Encode(int width, int height, int channels, const std::uint8_t* pixels) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || !pixels) return {};
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * height);
    std::vector<std::uint8_t> candidate[5];
    for (auto& c : candidate) c.resize(stride);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + y * stride;
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        // Each filter predicts a byte from its left, upper and upper-left neighbours; the row
        // keeps the one whose residuals are smallest (the usual heuristic).
        int best = 0;
        long bestCost = -1;
        for (int f = 0; f < 5; ++f) {
            long cost = 0;
            for (std::size_t x = 0; x < stride; ++x) {
                // Neighbours come from the unfiltered pixels, which a decoder has restored by
                // then; those outside the image count as 0.
                int a = x >= static_cast<std::size_t>(channels) ? row[x - channels] : 0;
                int b = up ? up[x] : 0;
                int c = up && x >= static_cast<std::size_t>(channels) ? up[x - channels] : 0;
                int pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : Paeth(a, b, c);
                std::uint8_t v = static_cast<std::uint8_t>(row[x] - pred);
                candidate[f][x] = v;
                // The residual's size as a signed byte: 5 - 10 wraps to 251 and costs 5.
                cost += v < 128 ? v : 256 - v;
            }
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = f;
            }
        }
        raw.push_back(static_cast<std::uint8_t>(best));
        raw.insert(raw.end(), candidate[best].begin(), candidate[best].end());
    }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> ihdr;
    for (std::uint32_t v : {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)})
        for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> s));
    // Bit depth 8, colour type 6 (RGBA) or 2 (RGB), the standard compression and filter methods,
    // no interlacing.
    ihdr.insert(ihdr.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", Deflate(raw.data(), raw.size()));
    Chunk(png, "IEND", {});
    return png;
}

bool PngWriter::Write(const std::string& path, int width, int height, int channels, const std::uint8_t* pixels,
                      std::string& error) {
    // Encoded before the file is opened, so a rejected image leaves an existing file untouched.
    std::vector<std::uint8_t> png = Encode(width, height, channels, pixels);
    if (png.empty()) {
        error = "cannot encode an image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose stands first so that the file is closed even after a short write; it also reports
    // errors in flushing buffered data.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + path + ": " + std::strerror(errno);
    return ok;
}

}  // namespace rg
