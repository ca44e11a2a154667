/*
 * Checks laying out text against real fonts and a glyph atlas capped small enough to fill. The
 * fixture opens both fonts before each test; Lay then writes quads and a size into a layout the
 * caller owns and reuses. Each quad ties a screen rectangle to a place in the atlas image, so one
 * test follows it back to the pixels. Lay returns false once the atlas is full, and Clear must
 * come before the next try. The last two tests need no fixture: they cover UTF-8 decoding and a
 * font that fails to open.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/window/StbTextRasterizer.h"
#include "app/window/TextAtlas.h"

namespace rg::test {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class TextAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so a machine without the fonts
        // fails with the message from Open.
        std::string error;
        ASSERT_TRUE(atlas.Open(kRegular, kBold, error)) << error;
    }
    TextAtlas atlas{std::make_unique<StbTextRasterizer>(), 128, 256};
    TextAtlas::Layout layout;
};

TEST_F(TextAtlasTest, LaysGlyphsLeftToRightOnOneBaselineWithTheirCoverage) {
    ASSERT_TRUE(atlas.Lay("$1.5K", 40, true, TextAtlas::Align::Left, layout));
    // One quad per character, in text order: index 1 is the "1" and index 4 the "K".
    ASSERT_EQ(layout.quads.size(), 5u);
    for (std::size_t i = 1; i < layout.quads.size(); ++i)
        EXPECT_GT(layout.quads[i].x0, layout.quads[i - 1].x0) << "glyph " << i;
    EXPECT_GE(layout.width, layout.quads.back().x1 - 1);
    EXPECT_GT(layout.height, 40 * 0.9f);
    // The digits stand on one baseline: their bottoms agree.
    EXPECT_NEAR(layout.quads[1].y1, layout.quads[4].y1, 1.0f);
    // Each glyph's place in the atlas holds ink.
    const ImageAtlas& image = atlas.image();
    // The image is read row by row, so a pixel sits at y * side + x. More than 3 pixels above half
    // coverage tell a drawn glyph from a blank place.
    for (const TextAtlas::Quad& q : layout.quads) {
        int ink = 0;
        for (int y = q.v; y < q.v + q.height; ++y)
            for (int x = q.u; x < q.u + q.width; ++x)
                ink += image.pixels()[static_cast<std::size_t>(y) * image.side() + x] > 128;
        EXPECT_GT(ink, 3);
    }
    // A space and an empty text take width or nothing, and no glyph quads.
    ASSERT_TRUE(atlas.Lay(" ", 40, false, TextAtlas::Align::Left, layout));
    EXPECT_TRUE(layout.quads.empty());
    EXPECT_GT(layout.width, 5);
    ASSERT_TRUE(atlas.Lay("", 40, false, TextAtlas::Align::Left, layout));
    EXPECT_EQ(layout.width, 0);
}

TEST_F(TextAtlasTest, AlignsTheLinesOfAText) {
    struct Case {
        TextAtlas::Align align;
        float shortLineShift;  // of the width left over on the short line
    };
    TextAtlas::Layout wide;
    ASSERT_TRUE(atlas.Lay("Income", 30, false, TextAtlas::Align::Left, wide));
    for (Case c :
         {Case{TextAtlas::Align::Left, 0}, Case{TextAtlas::Align::Center, 0.5f}, Case{TextAtlas::Align::Right, 1}}) {
        ASSERT_TRUE(atlas.Lay("Income\nI", 30, false, c.align, layout));
        // Six letters and the "I" make seven quads: the line break gets none.
        ASSERT_EQ(layout.quads.size(), 7u);
        const TextAtlas::Quad& i = layout.quads.back();
        const TextAtlas::Quad& first = layout.quads.front();
        EXPECT_GT(i.y0, first.y1 - 2) << "the second line goes below the first";
        // From here "wide" holds the "I" alone. Subtracting its own x0 below removes the gap
        // before the glyph and leaves the alignment's shift: with 90 pixels left over, 0, 45 and
        // 90.
        ASSERT_TRUE(atlas.Lay("I", 30, false, TextAtlas::Align::Left, wide));
        const float leftOver = layout.width - wide.width;
        EXPECT_NEAR(i.x0 - wide.quads[0].x0, leftOver * c.shortLineShift, 1.5f);
    }
}

TEST_F(TextAtlasTest, SaysWhenTheAtlasIsFullAndLaysOutAgainOnceCleared) {
    // Large glyphs fill a 256 pixel atlas quickly.
    bool full = false;
    // No letter repeats, so every one needs its own place: 65536 pixels over 42 letters leave
    // about 1560 each, roughly 39 by 39.
    const char* words[] = {"ABCDEFG", "HIJKLMN", "OPQRSTU", "VWXYZab", "cdefghi", "jklmnop"};
    for (const char* w : words)
        if (!atlas.Lay(w, 90, true, TextAtlas::Align::Left, layout)) {
            full = true;
            break;
        }
    ASSERT_TRUE(full) << "the atlas took every glyph";
    atlas.Clear();
    EXPECT_TRUE(atlas.Lay("ABC", 90, true, TextAtlas::Align::Left, layout));
    EXPECT_EQ(layout.quads.size(), 3u);
}

TEST(TextAtlasDecode, ReadsUtf8AndMarksMalformedBytes) {
    EXPECT_EQ(TextAtlas::Decode("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB2"),
              (std::u32string{U'a', 0xE9, 0x20AC, 0x1F3B2}));
    // The literal is split because "b" is a hex digit and would otherwise join the escape before
    // it.
    EXPECT_EQ(TextAtlas::Decode("\xFF"
                                "b"),
              (std::u32string{0xFFFD, U'b'}));
    EXPECT_EQ(TextAtlas::Decode("\xC3"), std::u32string{0xFFFD}) << "cut short at the end";
    // The broken lead byte costs one mark, and the "(" after it survives as itself.
    EXPECT_EQ(TextAtlas::Decode("\xE2\x28\xA1"), (std::u32string{0xFFFD, U'(', 0xFFFD}));
}

TEST(TextAtlasOpen, NamesAFontThatCannotBeRead) {
    TextAtlas atlas(std::make_unique<StbTextRasterizer>());
    std::string error;
    EXPECT_FALSE(atlas.Open("/nonexistent/font.ttf", kBold, error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
    EXPECT_FALSE(atlas.isOpen());
    TextAtlas::Layout layout;
    // Lay succeeds without a font, so its result does not tell a caller that Open failed.
    EXPECT_TRUE(atlas.Lay("text", 20, false, TextAtlas::Align::Left, layout));
    EXPECT_TRUE(layout.quads.empty()) << "nothing is drawn without a font";
}

}  // namespace
}  // namespace rg::test
