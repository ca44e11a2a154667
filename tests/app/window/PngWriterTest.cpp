/*
 * Checks PngWriter from outside: what it encodes or deflates is read back by the separate decoder
 * in PngReader.h and must equal the input byte for byte. Round trips run over several image sizes,
 * with pixels from a seeded generator so that a failure repeats. Further tests compare the
 * checksums with known values, bound the compressed size and pass arguments that must be refused.
 */
#include <gtest/gtest.h>

#include <random>

#include "app/window/PngWriter.h"
#include "tests/app/window/PngReader.h"

namespace rg {
namespace {

// Flat areas, gradients and noise, so that every filter and both literals and matches occur.
std::vector<std::uint8_t> TestImage(int w, int h, int channels, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                std::uint8_t v;
                // At width 64 the bands are x 0 to 20, 21 to 41 and 42 to 63. At width 1 both
                // limits are 0, so the single pixel is noise.
                if (x < w / 3)
                    v = static_cast<std::uint8_t>(40 * c + 10);
                else if (x < 2 * w / 3)
                    v = static_cast<std::uint8_t>(x * 3 + y * 2 + c * 50);
                else
                    v = static_cast<std::uint8_t>(rng());
                // Rows lie top first without padding, the layout PngImage uses. At width 7 with 3
                // channels, x 2, y 1, c 1 is byte (7 + 2) * 3 + 1 = 28.
                px[(static_cast<std::size_t>(y) * w + x) * channels + c] = v;
            }
    return px;
}

struct Size {
    int w, h, channels;
};

class PngRoundTrip : public ::testing::TestWithParam<Size> {};

TEST_P(PngRoundTrip, DecodesToTheSamePixels) {
    const Size s = GetParam();
    auto px = TestImage(s.w, s.h, s.channels, static_cast<unsigned>(s.w * 31 + s.h));
    auto png = PngWriter::Encode(s.w, s.h, s.channels, px.data());
    test::PngImage img;
    std::string error;
    ASSERT_TRUE(test::DecodePng(png, img, error)) << error;
    EXPECT_EQ(img.width, s.w);
    EXPECT_EQ(img.height, s.h);
    EXPECT_EQ(img.channels, s.channels);
    EXPECT_EQ(img.pixels, px);
}

// The largest case holds 540 * 96 * 3 = 155520 bytes, well past deflate's 32768-byte window.
INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTrip,
                         ::testing::Values(Size{1, 1, 3}, Size{7, 3, 3}, Size{3, 7, 4}, Size{64, 64, 4},
                                           Size{540, 96, 3}));

TEST(PngWriter, ChecksumsMatchTheStandardValues) {
    const char* digits = "123456789";
    EXPECT_EQ(PngWriter::Crc32(reinterpret_cast<const std::uint8_t*>(digits), 9), 0xCBF43926u);
    const char* word = "Wikipedia";
    // The low half is 1 plus the sum of the letters' codes: 1 + 919 = 920 = 0x398.
    EXPECT_EQ(PngWriter::Adler32(reinterpret_cast<const std::uint8_t*>(word), 9), 0x11E60398u);
    // Long inputs cross the point where the Adler sums must be reduced.
    std::vector<std::uint8_t> ones(100000, 0xff);
    // Reducing after each byte is slow but cannot overflow, so it serves as the reference; left
    // unreduced, b would pass 32 bits here.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : ones) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(PngWriter::Adler32(ones.data(), ones.size()), (b << 16) | a);
}

TEST(PngWriter, DeflateCompressesRepeatsAndKeepsEveryByte) {
    std::mt19937 rng(5);
    // Noise hardly compresses, and 70000 bytes exceed the 65535 that one stored block can hold.
    std::vector<std::uint8_t> noise(70000);
    for (auto& v : noise) v = static_cast<std::uint8_t>(rng());
    // The same block again 30000 bytes later reaches for the longest distances.
    std::vector<std::uint8_t> farRepeat(noise.begin(), noise.begin() + 30000);
    farRepeat.insert(farRepeat.end(), noise.begin(), noise.begin() + 30000);
    std::vector<std::uint8_t> pattern;
    for (int i = 0; i < 200000; ++i) pattern.push_back(static_cast<std::uint8_t>("abc"[i % 3]));
    std::vector<std::uint8_t> empty;
    for (const auto* data : {&noise, &farRepeat, &pattern, &empty}) {
        auto z = PngWriter::Deflate(data->data(), data->size());
        std::vector<std::uint8_t> back;
        std::string error;
        ASSERT_TRUE(test::Inflate(z, back, error)) << error;
        EXPECT_EQ(back, *data);
    }
    EXPECT_LT(PngWriter::Deflate(pattern.data(), pattern.size()).size(), pattern.size() / 50);
    // The first 30000 bytes are noise and stay about that size, so the limit of 36000 leaves 6000
    // for the repeat. It fails unless matches reach back 30000 bytes.
    EXPECT_LT(PngWriter::Deflate(farRepeat.data(), farRepeat.size()).size(), farRepeat.size() * 6 / 10);
}

TEST(PngWriter, RefusesWhatIsNotAnImage) {
    // Twelve bytes are exactly 2 x 2 x 3, so the null case below differs from a valid call only in
    // its pointer.
    std::uint8_t px[12] = {};
    EXPECT_TRUE(PngWriter::Encode(0, 1, 3, px).empty());
    EXPECT_TRUE(PngWriter::Encode(2, -1, 3, px).empty());
    EXPECT_TRUE(PngWriter::Encode(2, 2, 2, px).empty());
    EXPECT_TRUE(PngWriter::Encode(2, 2, 3, nullptr).empty());
    std::string error;
    EXPECT_FALSE(PngWriter::Write("/nonexistent-dir/x.png", 2, 2, 3, px, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
    EXPECT_FALSE(PngWriter::Write("/tmp/unused.png", 0, 0, 3, px, error));
}

}  // namespace
}  // namespace rg
