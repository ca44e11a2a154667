// Checks the pictures that the windowed game took at a row of window sizes (the CTest test
// window_sizes makes them, with ROLLGOLD_WINDOW_SIZES_DIR and ROLLGOLD_WINDOW_SIZES set; in
// the ordinary suite there are none and the test is skipped). The same level built headless
// on the playfield that each size gives says where every socket, pipe corner and button is;
// the picture must show a shape, the pipe and the button there, and a wide window's sides
// must show the level's backdrop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/PlayfieldColumn.h"
#include "board/ObjectSpawn.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tests/app/window/PngReader.h"
#include "tests/content/ContentGame.h"

namespace rg {
namespace {

// How bright a square around a point (top-left origin) is: the brightest channel of its
// pixels, at the quarter of them that are brightest (what lies on a piece, a floating amount
// or a ball, leaves most of it showing). The square is clipped to the picture.
double Brightness(const test::PngImage& img, int cx, int cy, int half) {
    std::vector<int> values;
    for (int y = std::max(cy - half, 0); y <= std::min(cy + half, img.height - 1); ++y)
        for (int x = std::max(cx - half, 0); x <= std::min(cx + half, img.width - 1); ++x) {
            const std::uint8_t* p = img.At(x, y);
            values.push_back(std::max({p[0], p[1], p[2]}));
        }
    if (values.empty()) return 0;
    auto quarter = values.begin() + static_cast<std::ptrdiff_t>(values.size() * 3 / 4);
    std::nth_element(values.begin(), quarter, values.end());
    return *quarter;
}

// The level's backdrop is a dark blue: its brightest channel stays below this, while the
// shapes, the pipe's glass and the buttons are well above it.
constexpr double kBackdrop = 100;

TEST(WindowSizes, EverySocketPipeCornerAndButtonShowsAtEverySize) {
    const char* dir = std::getenv("ROLLGOLD_WINDOW_SIZES_DIR");
    const char* list = std::getenv("ROLLGOLD_WINDOW_SIZES");
    if (!dir || !list) GTEST_SKIP() << "no window pictures to check (the window_sizes test makes them)";

    test::ContentGame game({}, [] {
        PlayerPrefs::SetInt("_tutorial", 1);
        PlayerPrefs::SetFloat("_gold", 2600);
    });
    ASSERT_TRUE(game.WaitForLevel(1));
    std::stringstream sizes(list);
    std::string size;
    int checked = 0;
    while (std::getline(sizes, size, ',')) {
        const auto cross = size.find('x');
        ASSERT_NE(cross, std::string::npos) << size;
        const int w = std::stoi(size.substr(0, cross)), h = std::stoi(size.substr(cross + 1));
        test::PngImage img;
        std::string error;
        ASSERT_TRUE(test::ReadPng(std::string(dir) + "/size-" + size + ".png", img, error)) << error;
        ASSERT_EQ(img.width, w) << "the window did not take the size " << size;
        ASSERT_EQ(img.height, h) << "the window did not take the size " << size;

        const PlayfieldColumn::Area area = PlayfieldColumn::Fit(w, h, 9.0f / 16);
        Screen::SetSize(area.width, area.height);
        game.Frames(2);
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        // A point of the playfield (origin lower left) in the picture (origin top left).
        auto px = [&](float x) { return area.x + static_cast<int>(x); };
        auto py = [&](float y) { return h - 1 - static_cast<int>(y); };
        const int spot = std::max(1, area.width / 200);

        auto* spawn = FindObjectOfType<ObjectSpawn>();
        ASSERT_NE(spawn, nullptr);
        for (const auto& socket : spawn->sockets) {
            // A third of the cell round its middle: a ball rolling over the shape, its shadow
            // or a floating amount leaves most of that showing.
            const Vector3 p = cam->WorldToScreenPoint(socket->transform()->position());
            const Vector3 q = cam->WorldToScreenPoint(socket->transform()->position() + Vector3{0.33f, 0, 0});
            const int third = std::max(spot, static_cast<int>(std::fabs(q.x - p.x)));
            EXPECT_GT(Brightness(img, px(p.x), py(p.y), third), kBackdrop)
                << "no shape shows at " << socket->name << " (" << px(p.x) << ", " << py(p.y) << ") at " << size;
        }
        // The return pipe runs round the board between its four corners: each side shows along
        // most of its length (a floating amount may lie over a spot of it).
        GameObject* pipeCorners = GameObject::Find("Pipe corners");
        ASSERT_NE(pipeCorners, nullptr);
        ASSERT_EQ(pipeCorners->ChildCount(), 4) << size;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < 4; ++i) {
            const Vector3 p = cam->WorldToScreenPoint(pipeCorners->ChildObject(i)->transform()->position());
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        const struct {
            const char* name;
            float ax, ay, bx, by;
        } sides[] = {
            {"left", x0, y0, x0, y1}, {"right", x1, y0, x1, y1}, {"top", x0, y1, x1, y1}, {"bottom", x0, y0, x1, y0}};
        for (const auto& side : sides) {
            int shown = 0;
            for (float t : {0.25f, 0.5f, 0.75f}) {
                const float x = side.ax + (side.bx - side.ax) * t, y = side.ay + (side.by - side.ay) * t;
                shown += Brightness(img, px(x), py(y), spot) > kBackdrop;
            }
            EXPECT_GE(shown, 2) << "the pipe's " << side.name << " side does not show at " << size;
        }
        int buttons = 0;
        for (Button* b : FindObjectsOfType<Button>()) {
            if (!b->isActiveAndEnabled() || !b->IsInteractableInHierarchy()) continue;
            const Rect r = b->gameObject()->GetComponent<RectTransform>()->GetScreenRect();
            const int half = static_cast<int>(std::min(r.width, r.height) / 4);
            EXPECT_GT(Brightness(img, px(r.x + r.width / 2), py(r.y + r.height / 2), half), kBackdrop)
                << "no " << b->gameObject()->name << " button shows at " << size;
            ++buttons;
        }
        EXPECT_GE(buttons, 6) << size;
        // The sides of a wide window: the level's backdrop, neither black nor a stretched HUD.
        if (area.x > 0)
            for (int x : {area.x / 2, w - 1 - area.x / 2})
                for (int y : {h / 10, h / 2, h * 9 / 10}) {
                    const double b = Brightness(img, x, y, 2);
                    EXPECT_TRUE(b > 8 && b < kBackdrop) << "the side at " << x << ", " << y << " of " << size;
                }
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

}  // namespace
}  // namespace rg
