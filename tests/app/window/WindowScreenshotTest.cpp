// Checks the pictures that the windowed game wrote under Xvfb while a script played the
// tutorial's first step. The CTest test window_screenshot runs the window and then this test
// with ROLLGOLD_WINDOW_SCREENSHOT (after the shape was bought) and ROLLGOLD_WINDOW_BEFORE
// (just before) set; in the ordinary suite there are no pictures and the test is skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "tests/app/window/PngReader.h"
#include "tests/content/ContentGame.h"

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

// Where the first bought shape lands, as a fraction of the screen from the top left: the
// same game built headless, whose screen has the window's portrait aspect.
bool FirstSocketOnScreen(double& fx, double& fy) {
    test::ContentGame game;
    if (!game.WaitForLevel(1)) return false;
    GameObject* socket = game.Socket(0);
    Camera* cam = Camera::main();
    if (!socket || !cam) return false;
    const Vector3 p = cam->WorldToScreenPoint(socket->transform()->position());
    fx = p.x / Screen::width();
    fy = 1 - p.y / Screen::height();
    return true;
}

// Mean difference of the colour channels of two pictures over a region.
double Difference(const test::PngImage& a, const test::PngImage& b, Region r) {
    double sum = 0;
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++n)
            for (int c = 0; c < 3; ++c) sum += std::abs(a.At(x, y)[c] - b.At(x, y)[c]);
    return n ? sum / n : 0;
}

TEST(WindowScreenshot, ShowsTheGameAndTheBoughtShape) {
    const char* path = std::getenv("ROLLGOLD_WINDOW_SCREENSHOT");
    const char* beforePath = std::getenv("ROLLGOLD_WINDOW_BEFORE");
    if (!path || !beforePath) GTEST_SKIP() << "no window screenshots to check (the window_screenshot test makes them)";
    test::PngImage img, before;
    std::string error;
    ASSERT_TRUE(test::ReadPng(path, img, error)) << error;
    ASSERT_TRUE(test::ReadPng(beforePath, before, error)) << error;
    ASSERT_EQ(before.width, 540);
    ASSERT_EQ(before.height, 960);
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

    // The click bought a shape: its socket changed, while a far corner of the board did not.
    double fx = 0, fy = 0;
    ASSERT_TRUE(FirstSocketOnScreen(fx, fy));
    const int sx = static_cast<int>(fx * img.width), sy = static_cast<int>(fy * img.height);
    ASSERT_TRUE(sx >= 20 && sx < img.width - 20 && sy >= 20 && sy < img.height - 20) << sx << ", " << sy;
    const double atSocket = Difference(before, img, {sx - 18, sy - 18, sx + 18, sy + 18});
    const int ox = img.width - 1 - sx, oy = img.height - 1 - sy;  // the opposite corner of the board
    const double elsewhere = Difference(before, img, {ox - 18, oy - 18, ox + 18, oy + 18});
    EXPECT_GT(atSocket, 20) << "the bought shape's socket at " << sx << ", " << sy << " looks unchanged";
    EXPECT_GT(atSocket, 4 * elsewhere + 5) << "the whole board changed, not the socket";
}

}  // namespace
}  // namespace rg
