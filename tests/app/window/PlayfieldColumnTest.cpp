#include <gtest/gtest.h>

#include "app/window/PlayfieldColumn.h"

namespace rg::test {
namespace {

TEST(PlayfieldColumn, NarrowWindowsKeepTheirDrawableAndWideOnesGetACentredPortraitColumn) {
    struct Case {
        int w, h;
        PlayfieldColumn::Area want;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},         // the design itself
        {360, 800, {0, 0, 360, 800}},         // taller than the design: all of it
        {1920, 1080, {656, 0, 608, 1080}},    // landscape: a centred column
        {3840, 2160, {1312, 0, 1215, 2160}},  // huge, odd column centred with the spare pixel right
        {900, 700, {253, 0, 394, 700}},       // a resized window
        {541, 960, {0, 0, 540, 960}},         // a pixel too wide: the spare pixel at the right
        {0, 0, {0, 0, 1, 1}},                 // a minimised window's zero size
    };
    for (const Case& c : cases) {
        const PlayfieldColumn::Area a = PlayfieldColumn::Fit(c.w, c.h, 9.0f / 16);
        EXPECT_EQ(a, c.want) << c.w << " x " << c.h << " gave " << a.x << "," << a.y << " " << a.width << " x "
                             << a.height;
    }
}

}  // namespace
}  // namespace rg::test
