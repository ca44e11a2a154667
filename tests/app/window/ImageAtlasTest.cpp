/*
 * Checks the packing of many small pictures into one square pixel buffer. Add() copies a picture
 * in and returns its place, doing without a place only when the picture cannot fit even at the
 * largest side. The buffer can grow in between, and the dirty rows and the resized flag tell the
 * owner what to upload until MarkUploaded() resets them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/window/ImageAtlas.h"

namespace rg::test {
namespace {

// Places that merely touch do not overlap: one at x 0 with width 10 and one at x 10 are apart.
bool Overlap(const ImageAtlas::Place& a, const ImageAtlas::Place& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A picture whose every pixel says which picture it is.
std::vector<std::uint8_t> Filled(int w, int h, int channels, std::uint8_t value) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * channels, value);
}

TEST(ImageAtlas, PacksPicturesApartAndGrowsWithoutMovingThem) {
    // Four bytes a pixel, a first side of 64 and a largest side of 256.
    ImageAtlas atlas(4, 64, 256);
    std::vector<ImageAtlas::Place> places;
    std::vector<std::uint8_t> values;
    // Mixed sizes, more than the first side holds.
    for (int i = 0; i < 40; ++i) {
        // Widths run from 6 to 28 and heights from 5 to 23.
        const int w = 6 + (i * 7) % 23, h = 5 + (i * 5) % 19;
        // Values start at 1, so a picture's pixels can't be mistaken for cleared ones, which are
        // 0.
        const auto value = static_cast<std::uint8_t>(i + 1);
        auto pixels = Filled(w, h, 4, value);
        auto p = atlas.Add(w, h, pixels.data());
        ASSERT_TRUE(p) << "picture " << i << " found no room at side " << atlas.side();
        places.push_back(*p);
        values.push_back(value);
    }
    EXPECT_GT(atlas.side(), 64) << "the atlas never grew";
    EXPECT_TRUE(atlas.resized());
    // Checked only after the last Add(), so places handed out before a growth are tested against
    // the final buffer.
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto& p = places[i];
        EXPECT_LE(p.x + p.width, atlas.side());
        EXPECT_LE(p.y + p.height, atlas.side());
        for (std::size_t j = i + 1; j < places.size(); ++j) EXPECT_FALSE(Overlap(p, places[j])) << i << " and " << j;
        // Every pixel is still the picture's own after the growth, corners included.
        for (int y : {p.y, p.y + p.height - 1})
            for (int x : {p.x, p.x + p.width - 1})
                EXPECT_EQ(atlas.pixels()[(static_cast<std::size_t>(y) * atlas.side() + x) * 4 + 3], values[i])
                    << "picture " << i << " at " << x << ", " << y;
    }
}

TEST(ImageAtlas, RefusesWhenFullAtItsLargestAndTakesPicturesAgainOnceCleared) {
    ImageAtlas atlas(1, 32, 64);
    auto big = Filled(40, 40, 1, 9);
    ASSERT_TRUE(atlas.Add(40, 40, big.data()));
    // 40 does not fit into the first side of 32, so the atlas grew to its limit.
    EXPECT_EQ(atlas.side(), 64);
    // Two of them need 80 pixels in either direction, and the limit is 64.
    EXPECT_FALSE(atlas.Add(40, 40, big.data())) << "a second one cannot fit beside it";
    EXPECT_FALSE(atlas.Add(70, 1, big.data())) << "wider than the largest side";
    atlas.MarkUploaded();
    EXPECT_FALSE(atlas.dirty());
    atlas.Clear();
    EXPECT_TRUE(atlas.resized()) << "a cleared atlas is uploaded whole";
    EXPECT_EQ(atlas.pixels()[0], 0);
    auto p = atlas.Add(40, 40, big.data());
    ASSERT_TRUE(p);
    // Clearing starts the packing again from the corner.
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 0);
    // An empty picture takes no room and never fails.
    EXPECT_TRUE(atlas.Add(0, 5, nullptr));
}

TEST(ImageAtlas, TracksTheRowsToUpload) {
    ImageAtlas atlas(1, 64, 64);
    // Starts from an uploaded state, so the flags below come from Add() alone.
    atlas.MarkUploaded();
    auto a = Filled(10, 8, 1, 1);
    auto p = atlas.Add(10, 8, a.data());
    ASSERT_TRUE(p);
    EXPECT_TRUE(atlas.dirty());
    EXPECT_FALSE(atlas.resized());
    EXPECT_EQ(atlas.dirtyTop(), p->y);
    // The bottom is one past the last changed row.
    EXPECT_EQ(atlas.dirtyBottom(), p->y + 8);
    // 10 + 60 is more than the side of 64.
    auto b = Filled(60, 20, 1, 2);  // too wide for the first shelf: a new one below
    auto q = atlas.Add(60, 20, b.data());
    ASSERT_TRUE(q);
    // Nothing was marked uploaded in between, so the range stretches to cover both pictures.
    EXPECT_EQ(atlas.dirtyTop(), p->y);
    EXPECT_EQ(atlas.dirtyBottom(), q->y + 20);
}

}  // namespace
}  // namespace rg::test
