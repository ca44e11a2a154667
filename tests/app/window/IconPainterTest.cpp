/*
 * Paints the window's icons by name into RGBA byte buffers and samples single pixels to check
 * them. Shape icons depend on the levels passed to SetShapes, so the tests start from a painter
 * with two known levels. Most checks use wide margins on a few points, which leaves room for
 * shading and smoothed edges.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/window/IconPainter.h"

namespace rg {
namespace {

constexpr int kSize = 64;

struct Pixel {
    int r, g, b, a;
};

// Takes fractions of the side, measured from the top left, and both must stay below 1: 0.99 gives
// column 63, while 1.0 would give 64, outside the row.
Pixel At(const std::vector<std::uint8_t>& px, float x, float yDown) {
    const int col = static_cast<int>(x * kSize), row = static_cast<int>(yDown * kSize);
    const std::uint8_t* p = &px[(static_cast<std::size_t>(row) * kSize + col) * 4];
    return {p[0], p[1], p[2], p[3]};
}

IconPainter Painter() {
    IconPainter painter;
    painter.SetShapes({{Color{0.2f, 0.4f, 1.0f, 1}, Color{1, 0.5f, 0, 1}, "p"},
                       {Color{1.0f, 0.3f, 0.3f, 1}, Color{1, 1, 0, 1}, "fprpf"}});
    return painter;
}

TEST(IconPainterTest, KnowsItsPicturesAndOnlyTheShapeLevelsItWasGiven) {
    IconPainter painter = Painter();
    for (const char* name : {"coin", "ball", "cup", "income", "hand", "star", "gear", "map", "lock", "shape1", "shape2"}) EXPECT_TRUE(painter.Knows(name)) << name;
    // The number after "shape" must be a whole number from 1 to the count of levels, with nothing
    // behind it. The last name holds a number too large for a 32-bit int and must be refused, not
    // wrapped round to a valid level.
    for (const char* name : {"", "circle", "button", "shape", "shape0", "shape3", "shape1x", "shape-1", "coins",
                             "shape99999999999999"})
        EXPECT_FALSE(painter.Knows(name)) << name;
    // An unknown name or a size of zero gives an empty buffer.
    EXPECT_TRUE(painter.Paint("circle", kSize).empty());
    EXPECT_TRUE(painter.Paint("coin", 0).empty());
}

TEST(IconPainterTest, EachPictureFillsItsMiddleAndLeavesTheCornersClear) {
    IconPainter painter = Painter();
    for (const char* name : {"coin", "ball", "cup", "income", "hand", "star", "gear", "map", "lock", "shape1", "shape2"}) {
        const std::vector<std::uint8_t> px = painter.Paint(name, kSize);
        // An assertion, because At() indexes the buffer without checking its size.
        ASSERT_EQ(px.size(), static_cast<std::size_t>(kSize * kSize * 4)) << name;
        EXPECT_EQ(At(px, 0.01f, 0.01f).a, 0) << name;
        EXPECT_EQ(At(px, 0.99f, 0.99f).a, 0) << name;
        EXPECT_EQ(At(px, 0.5f, 0.5f).a, 255) << name;
        // Edges are smoothed: some pixels are neither clear nor opaque.
        int partial = 0;
        // Starting at 3 in steps of 4 visits the alpha bytes alone.
        for (std::size_t i = 3; i < px.size(); i += 4) partial += px[i] > 0 && px[i] < 255;
        EXPECT_GT(partial, 0) << name;
    }
}

TEST(IconPainterTest, AShapeTileTakesItsLevelsColourAndElements) {
    IconPainter painter = Painter();
    const std::vector<std::uint8_t> blue = painter.Paint("shape1", kSize);
    const std::vector<std::uint8_t> red = painter.Paint("shape2", kSize);
    // The tile between its elements and its lower edge, in the level's colour.
    const Pixel b = At(blue, 0.5f, 0.7f), r = At(red, 0.5f, 0.7f);
    // The level's blue is 255 against a red of 51, so a margin of 80 still holds under moderate
    // shading.
    EXPECT_GT(b.b, b.r + 80);
    EXPECT_GT(r.r, r.b + 80);
    // The first level's single pin sits white in the middle; the second level's middle is
    // its road in the accent colour (yellow: no blue).
    const Pixel pin = At(blue, 0.5f, 0.44f), road = At(red, 0.5f, 0.44f);
    // Red is the telling channel here: the tile around the pin is high in blue but low in red.
    EXPECT_GT(pin.r, 230);
    EXPECT_GT(pin.b, 230);
    EXPECT_GT(road.r, 200);
    EXPECT_LT(road.b, 80);
}

}  // namespace
}  // namespace rg
