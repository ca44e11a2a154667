// Checks a screenshot that the windowed game wrote under Xvfb. The CTest test
// window_screenshot runs the window and then this test with ROLLGOLD_WINDOW_SCREENSHOT set to
// the picture; in the ordinary suite there is no picture and the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "tests/app/window/PngReader.h"

namespace rg {
namespace {

struct Region {
    int x0, y0, x1, y1;  // pixels, top left origin, exclusive ends
};

struct Stats {
    double r = 0, g = 0, b = 0;
    int gold = 0;  // pixels of the gold text's colour
    std::set<std::uint32_t> colours;
};

Stats Measure(const test::PngImage& img, Region a) {
    Stats s;
    int n = 0;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x) {
            const std::uint8_t* p = img.At(x, y);
            s.r += p[0];
            s.g += p[1];
            s.b += p[2];
            ++n;
            s.colours.insert((p[0] << 16) | (p[1] << 8) | p[2]);
            if (p[0] > 200 && p[1] > 150 && p[1] < 235 && p[2] < 120) ++s.gold;
        }
    s.r /= n;
    s.g /= n;
    s.b /= n;
    return s;
}

TEST(WindowScreenshot, ShowsTheBoardUnderTheHud) {
    const char* path = std::getenv("ROLLGOLD_WINDOW_SCREENSHOT");
    if (!path) GTEST_SKIP() << "no window screenshot to check (the window_screenshot test makes one)";
    test::PngImage img;
    std::string error;
    ASSERT_TRUE(test::ReadPng(path, img, error)) << error;
    // The portrait default, in pixels (Xvfb has no HiDPI scaling).
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);

    Stats all = Measure(img, {0, 0, img.width, img.height});
    EXPECT_GE(all.colours.size(), 20u) << "a blank or single-coloured picture";

    // The top bar with the gold (the upper tenth), the board (the middle) and the buttons.
    Stats hud = Measure(img, {0, 0, img.width, img.height / 10});
    Stats board = Measure(img, {img.width / 6, img.height * 3 / 10, img.width * 5 / 6, img.height * 6 / 10});
    Stats buttons = Measure(img, {0, img.height * 87 / 100, img.width, img.height * 97 / 100});
    double hudVsBoard = std::abs(hud.r - board.r) + std::abs(hud.g - board.g) + std::abs(hud.b - board.b);
    EXPECT_GT(hudVsBoard, 12) << "the HUD looks like the board";
    EXPECT_GT(hud.gold, 300) << "no gold text in the top bar";
    EXPECT_GT(board.colours.size(), 200u) << "the board has too few colours to hold shapes and balls";
    EXPECT_GT(buttons.colours.size(), 50u) << "no purchase buttons";
}

}  // namespace
}  // namespace rg
