#include "tests/app/window/PngReader.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace rg::test {

namespace {

std::uint32_t Crc(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Inflate after the manner of zlib's "puff": canonical Huffman codes decoded bit by bit.
struct Inflater {
    const std::vector<std::uint8_t>& in;
    std::size_t pos;
    std::uint32_t bitbuf = 0;
    int bitcnt = 0;
    bool bad = false;
    std::vector<std::uint8_t>& out;

    struct Huffman {
        short count[16] = {};
        std::vector<short> symbol;
    };

    int Bits(int need) {
        std::uint64_t val = bitbuf;
        while (bitcnt < need) {
            if (pos >= in.size()) {
                bad = true;
                return 0;
            }
            val |= std::uint64_t(in[pos++]) << bitcnt;
            bitcnt += 8;
        }
        bitbuf = static_cast<std::uint32_t>(val >> need);
        bitcnt -= need;
        return static_cast<int>(val & ((1ull << need) - 1));
    }

    static bool Build(Huffman& h, const short* length, int n) {
        h.symbol.assign(n, 0);
        for (short& c : h.count) c = 0;
        for (int s = 0; s < n; ++s) h.count[length[s]]++;
        if (h.count[0] == n) return true;
        int left = 1;
        for (int len = 1; len < 16; ++len) {
            left <<= 1;
            left -= h.count[len];
            if (left < 0) return false;  // over-subscribed
        }
        short offs[16] = {};
        for (int len = 1; len < 15; ++len) offs[len + 1] = offs[len] + h.count[len];
        for (int s = 0; s < n; ++s)
            if (length[s] != 0) h.symbol[offs[length[s]]++] = static_cast<short>(s);
        return true;
    }

    int Decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= Bits(1);
            int count = h.count[len];
            if (code - count < first) return h.symbol[index + (code - first)];
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
            if (bad) return -1;
        }
        return -1;
    }

    bool Codes(const Huffman& lencode, const Huffman& distcode) {
        static const short lens[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const short lext[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const int dists[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                      33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                      1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const short dext[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        while (true) {
            int symbol = Decode(lencode);
            if (symbol < 0 || bad) return false;
            if (symbol < 256) {
                out.push_back(static_cast<std::uint8_t>(symbol));
            } else if (symbol == 256) {
                return true;
            } else {
                symbol -= 257;
                if (symbol >= 29) return false;
                int len = lens[symbol] + Bits(lext[symbol]);
                int ds = Decode(distcode);
                if (ds < 0 || ds >= 30) return false;
                std::size_t dist = static_cast<std::size_t>(dists[ds] + Bits(dext[ds]));
                if (bad || dist > out.size()) return false;
                for (int k = 0; k < len; ++k) out.push_back(out[out.size() - dist]);
            }
        }
    }

    bool Stored() {
        bitbuf = 0;
        bitcnt = 0;
        if (pos + 4 > in.size()) return false;
        unsigned len = in[pos] | (in[pos + 1] << 8);
        unsigned nlen = in[pos + 2] | (in[pos + 3] << 8);
        pos += 4;
        if (len != (~nlen & 0xffffu) || pos + len > in.size()) return false;
        out.insert(out.end(), in.begin() + static_cast<long>(pos), in.begin() + static_cast<long>(pos + len));
        pos += len;
        return true;
    }

    bool Fixed() {
        short lengths[288];
        for (int s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        Huffman lencode, distcode;
        Build(lencode, lengths, 288);
        for (short& l : lengths) l = 5;
        Build(distcode, lengths, 30);
        return Codes(lencode, distcode);
    }

    bool Dynamic() {
        static const short order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        int nlen = Bits(5) + 257, ndist = Bits(5) + 1, ncode = Bits(4) + 4;
        if (nlen > 286 || ndist > 30) return false;
        short lengths[320] = {};
        for (int i = 0; i < ncode; ++i) lengths[order[i]] = static_cast<short>(Bits(3));
        Huffman lencode, distcode;
        if (!Build(lencode, lengths, 19)) return false;
        int index = 0;
        while (index < nlen + ndist) {
            int symbol = Decode(lencode);
            if (symbol < 0 || bad) return false;
            if (symbol < 16) {
                lengths[index++] = static_cast<short>(symbol);
                continue;
            }
            short len = 0;
            int repeat;
            if (symbol == 16) {
                if (index == 0) return false;
                len = lengths[index - 1];
                repeat = 3 + Bits(2);
            } else if (symbol == 17) {
                repeat = 3 + Bits(3);
            } else {
                repeat = 11 + Bits(7);
            }
            if (index + repeat > nlen + ndist) return false;
            while (repeat--) lengths[index++] = len;
        }
        if (!Build(lencode, lengths, nlen) || !Build(distcode, lengths + nlen, ndist)) return false;
        return Codes(lencode, distcode);
    }
};

int Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

bool Inflate(const std::vector<std::uint8_t>& z, std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    if (z.size() < 6 || (z[0] & 0x0f) != 8 || ((z[0] << 8) | z[1]) % 31 != 0) {
        error = "not a zlib stream";
        return false;
    }
    Inflater inf{z, 2, 0, 0, false, out};
    int last = 0;
    do {
        last = inf.Bits(1);
        int type = inf.Bits(2);
        bool ok = type == 0 ? inf.Stored() : type == 1 ? inf.Fixed() : type == 2 ? inf.Dynamic() : false;
        if (!ok || inf.bad) {
            error = "bad deflate data";
            return false;
        }
    } while (!last);
    if (inf.pos + 4 > z.size()) {
        error = "the zlib stream has no Adler-32";
        return false;
    }
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : out) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    if (Be32(&z[inf.pos]) != ((b << 16) | a)) {
        error = "Adler-32 mismatch";
        return false;
    }
    return true;
}

bool DecodePng(const std::vector<std::uint8_t>& f, PngImage& img, std::string& error) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (f.size() < 8 || !std::equal(sig, sig + 8, f.begin())) {
        error = "no PNG signature";
        return false;
    }
    std::vector<std::uint8_t> idat;
    bool ended = false, header = false;
    for (std::size_t p = 8; p + 12 <= f.size() && !ended;) {
        std::uint32_t len = Be32(&f[p]);
        if (p + 12 + len > f.size()) {
            error = "a chunk runs past the end";
            return false;
        }
        std::string type(f.begin() + static_cast<long>(p + 4), f.begin() + static_cast<long>(p + 8));
        if (Crc(&f[p + 4], len + 4) != Be32(&f[p + 8 + len])) {
            error = "CRC mismatch in " + type;
            return false;
        }
        const std::uint8_t* d = &f[p + 8];
        if (type == "IHDR") {
            img.width = static_cast<int>(Be32(d));
            img.height = static_cast<int>(Be32(d + 4));
            if (d[8] != 8 || (d[9] != 2 && d[9] != 6) || d[10] || d[11] || d[12]) {
                error = "only 8-bit RGB/RGBA without interlacing is read";
                return false;
            }
            img.channels = d[9] == 6 ? 4 : 3;
            header = true;
        } else if (type == "IDAT") {
            idat.insert(idat.end(), d, d + len);
        } else if (type == "IEND") {
            ended = true;
        }
        p += 12 + len;
    }
    if (!header || !ended) {
        error = "missing IHDR or IEND";
        return false;
    }
    std::vector<std::uint8_t> raw;
    if (!Inflate(idat, raw, error)) return false;
    const std::size_t stride = static_cast<std::size_t>(img.width) * img.channels;
    if (raw.size() != (stride + 1) * img.height) {
        error = "image data of the wrong size";
        return false;
    }
    img.pixels.assign(stride * img.height, 0);
    for (int y = 0; y < img.height; ++y) {
        int filter = raw[y * (stride + 1)];
        const std::uint8_t* src = &raw[y * (stride + 1) + 1];
        std::uint8_t* row = &img.pixels[y * stride];
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        for (std::size_t x = 0; x < stride; ++x) {
            int a = x >= static_cast<std::size_t>(img.channels) ? row[x - img.channels] : 0;
            int b = up ? up[x] : 0;
            int c = up && x >= static_cast<std::size_t>(img.channels) ? up[x - img.channels] : 0;
            int pred = filter == 0 ? 0 : filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : Paeth(a, b, c);
            if (filter > 4) {
                error = "unknown filter";
                return false;
            }
            row[x] = static_cast<std::uint8_t>(src[x] + pred);
        }
    }
    return true;
}

bool ReadPng(const std::string& path, PngImage& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodePng(bytes, out, error);
}

}  // namespace rg::test
