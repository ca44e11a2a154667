// The real levels and HUD at every window shape a player may give the game: the whole board,
// both pipes and every shown button are on the screen, no widget covers a socket, and every
// button is reached by a press at its centre. The window's playfield column decides the
// screen each window size gives the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/window/PlayfieldColumn.h"
#include "board/ObjectSpawn.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/content/ContentGame.h"

namespace rg::test {
namespace {

// Window sizes in pixels: portrait, tall, tiny, resized, landscape, huge, fullscreen.
struct WindowSize {
    int w, h;
};
constexpr WindowSize kSizes[] = {{540, 960},   {360, 640},   {1080, 2400}, {900, 700},
                                 {1920, 1080}, {3840, 2160}, {2160, 3840}, {180, 320}};

// The corners of a renderer's mesh in object space (a box around it).
void LocalCorners(const MeshShape& m, Vector3 out[8]) {
    Vector3 half;
    switch (m.kind) {
        case MeshKind::Box:
        case MeshKind::Quad:
        case MeshKind::Tray:
            half = m.size * 0.5f;
            break;
        case MeshKind::Sphere:
            half = {m.radius, m.radius, m.radius};
            break;
        case MeshKind::Cylinder:
            half = {m.radius, m.height * 0.5f, m.radius};
            break;
        case MeshKind::PipeSegment:
            half = m.bendAngle == 0 ? Vector3{m.radius, m.height * 0.5f, m.radius}
                                    : Vector3{m.bendRadius + m.radius, m.bendRadius + m.radius, m.radius};
            break;
        case MeshKind::TriangularPrism:
            for (const Vector2& c : m.corners)
                half = {std::max(half.x, std::abs(c.x)), std::max(half.y, std::abs(c.y)), 0};
            half.z = m.size.z * 0.5f;
            break;
    }
    for (int i = 0; i < 8; ++i)
        out[i] = {(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
}

class PlayfieldLayoutTest : public ::testing::TestWithParam<int> {};

TEST_P(PlayfieldLayoutTest, BoardPipesAndButtonsAreOnScreenAndUncoveredAtEveryWindowSize) {
    const int level = GetParam();
    ContentGame game({}, [level] {
        PlayerPrefs::SetInt("_tutorial", 1);
        PlayerPrefs::SetInt("_curLevel", level);
        PlayerPrefs::SetInt("_unlockedLevel", level);
    });
    ASSERT_TRUE(game.WaitForLevel(level));
    for (const WindowSize& size : kSizes) {
        const PlayfieldColumn::Area area = PlayfieldColumn::Fit(size.w, size.h, 9.0f / 16);
        Screen::SetSize(area.width, area.height);
        game.Frames(2);
        const std::string at = "level " + std::to_string(level) + " in a " + std::to_string(size.w) + " x " +
                               std::to_string(size.h) + " window";
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        const float W = static_cast<float>(area.width), H = static_cast<float>(area.height);
        auto onScreen = [&](Vector3 p) { return p.z > 0 && p.x >= 0 && p.x <= W && p.y >= 0 && p.y <= H; };

        // Every piece of the level in the scene (the board, its sockets, the pipes and their
        // holes), the backdrop aside: wholly on the screen, its middle under no widget.
        int pieces = 0;
        for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
            if (r->gameObject()->name == "Background" || !r->isVisible()) continue;
            Vector3 corners[8];
            LocalCorners(r->mesh, corners);
            const Matrix4x4& m = r->transform()->localToWorldMatrix();
            for (const Vector3& c : corners) {
                const Vector3 p = cam->WorldToScreenPoint(m.MultiplyPoint3x4(c));
                EXPECT_TRUE(onScreen(p)) << r->gameObject()->name << " off the screen at " << p.x << ", " << p.y
                                         << " of " << W << " x " << H << ", " << at;
            }
            const Vector3 centre = cam->WorldToScreenPoint(r->transform()->position());
            const auto hits = EventSystem::RaycastAll({centre.x, centre.y});
            EXPECT_TRUE(hits.empty()) << r->gameObject()->name << " is under " << hits.front().gameObject->name << ", "
                                      << at;
            ++pieces;
        }
        EXPECT_GT(pieces, 10) << at;

        // A socket under a widget could not be tapped or dragged.
        auto* spawn = FindObjectOfType<ObjectSpawn>();
        ASSERT_NE(spawn, nullptr);
        for (const auto& socket : spawn->sockets) {
            const Vector3 p = cam->WorldToScreenPoint(socket->transform()->position());
            ASSERT_TRUE(onScreen(p)) << socket->name << ", " << at;
            const auto hits = EventSystem::RaycastAll({p.x, p.y});
            EXPECT_TRUE(hits.empty()) << socket->name << " is covered by " << hits.front().gameObject->name << ", "
                                      << at;
        }

        // Every shown button lies on the screen and takes a press at its centre.
        int buttons = 0;
        for (Button* b : FindObjectsOfType<Button>()) {
            if (!b->isActiveAndEnabled() || !b->IsInteractableInHierarchy()) continue;
            auto* rt = b->gameObject()->GetComponent<RectTransform>();
            if (!rt) continue;
            const Rect r = rt->GetScreenRect();
            EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= W + 0.5f && r.yMax() <= H + 0.5f)
                << b->gameObject()->name << " reaches off the screen, " << at;
            const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
            EXPECT_EQ(EventSystem::ButtonAt(centre), b) << b->gameObject()->name << " is covered, " << at;
            ++buttons;
        }
        EXPECT_GE(buttons, 6) << at;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PlayfieldLayoutTest, ::testing::Range(1, 6));

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

Rect ScreenRectOf(GameObject* o) {
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->GetScreenRect() : Rect{};
}

// The board's plate on the screen: the box around its projected corners.
Rect BoardOnScreen(const Camera& cam) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
        if (r->gameObject()->name != "Board plate") continue;
        Vector3 corners[8];
        LocalCorners(r->mesh, corners);
        for (const Vector3& c : corners) {
            const Vector3 p = cam.WorldToScreenPoint(r->transform()->localToWorldMatrix().MultiplyPoint3x4(c));
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(TutorialLayout, TheBannerAndTheHandLeaveTheBoardTheButtonsAndThePriceClear) {
    ContentGame game;
    ASSERT_TRUE(game.WaitForLevel(1));
    for (const WindowSize& size : kSizes) {
        const PlayfieldColumn::Area area = PlayfieldColumn::Fit(size.w, size.h, 9.0f / 16);
        Screen::SetSize(area.width, area.height);
        game.Frames(2);
        const std::string at = std::to_string(size.w) + " x " + std::to_string(size.h);
        GameObject* banner = GameObject::Find("TutorialBanner");
        ASSERT_TRUE(banner && banner->activeInHierarchy()) << "the first step shows its banner";
        const Rect b = ScreenRectOf(banner);
        const Rect board = BoardOnScreen(*Camera::main());
        ASSERT_GT(board.width, 0);
        EXPECT_FALSE(Overlap(b, board)) << "the banner covers the board at " << at;
        EXPECT_TRUE(b.x >= 0 && b.xMax() <= area.width && b.y >= 0 && b.yMax() <= area.height) << at;
        for (Button* button : FindObjectsOfType<Button>()) {
            if (!button->isActiveAndEnabled()) continue;
            EXPECT_FALSE(Overlap(b, ScreenRectOf(button->gameObject())))
                << "the banner covers " << button->gameObject()->name << " at " << at;
        }
        // The pointing hand on the shape button leaves its price readable.
        GameObject* pointer = GameObject::Find("TutorialPointer");
        ASSERT_TRUE(pointer && pointer->activeInHierarchy());
        Transform* hand = pointer->transform()->Find("Hand");
        Transform* price = GameObject::Find("SpawnShape")->transform()->Find("Price");
        ASSERT_TRUE(hand && price);
        EXPECT_FALSE(Overlap(ScreenRectOf(hand->gameObject()), ScreenRectOf(price->gameObject())))
            << "the hand hides the price at " << at;
    }
}

}  // namespace
}  // namespace rg::test
