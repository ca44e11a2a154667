/*
 * Puts a box with the button component in front of a camera and feeds mouse presses at projected
 * screen points, counting how often the actions run. A press has to hit the object's collider
 * first and within range, and it counts once however long it is held. The engine and the input are
 * shared by the whole process, so they are reset before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "screens/MakeObjectToButton.h"

namespace rg::test {
namespace {

class MakeObjectToButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Screen::Reset();
        // Made and tagged before the button, which is expected to find this camera by itself. It
        // stands at z = -10, so an object's distance from it is its z plus 10.
        GameObject* camObject = GameObject::Create("Main Camera");
        camObject->tag = "MainCamera";
        camObject->transform()->SetPosition({0, 0, -10});
        cam = camObject->AddComponent<Camera>();
        balloon = Box("balloon", {0, 0, 0});
        button = balloon->AddComponent<MakeObjectToButton>();
        button->actions.AddListener([this] { ++taps; });
    }
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
    }

    static GameObject* Box(const char* name, Vector3 at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        g->AddComponent<BoxCollider>();
        return g;
    }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // A press and a release at a screen point, one frame each.
    static void Tap(Vector2 at) {
        // Press and release get a frame each; fed within one frame, the press would be overwritten
        // before the button could see it.
        Input::FeedMouseButton(0, true, at);
        Engine::Get().Step(1.0f / 60);
        Input::FeedMouseButton(0, false, at);
        Engine::Get().Step(1.0f / 60);
    }

    Camera* cam = nullptr;
    GameObject* balloon = nullptr;
    MakeObjectToButton* button = nullptr;
    int taps = 0;
};

TEST_F(MakeObjectToButtonTest, APressOnTheObjectRunsTheActionsOnce) {
    EXPECT_EQ(button->_cam.get(), cam);
    Tap(ScreenOf({0, 0, 0}));
    EXPECT_EQ(taps, 1);

    // Holding the pointer over it does not repeat the actions.
    Input::FeedMouseButton(0, true, ScreenOf({0.2f, 0.2f, 0}));
    // The count goes from 1 to 2 with the press and stays there through the held frames and the
    // release.
    for (int i = 0; i < 5; ++i) Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(taps, 2);
    Input::FeedMouseButton(0, false, ScreenOf({0.2f, 0.2f, 0}));
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(taps, 2);
}

TEST_F(MakeObjectToButtonTest, MissesBlockersAndFarObjectsDoNothing) {
    Tap(ScreenOf({3, 3, 0}));
    EXPECT_EQ(taps, 0) << "a press beside the object";

    // Six units from the camera against the balloon's ten, on the same line of sight.
    GameObject* blocker = Box("blocker", {0, 0, -4});
    Tap(ScreenOf({0, 0, 0}));
    EXPECT_EQ(taps, 0) << "another collider in front takes the tap";
    // Removed at once, so that it cannot block the next tap.
    Object::DestroyImmediate(blocker);

    // 145 + 10 is 155 units, out of reach; the later z of 130 gives 140, within it.
    balloon->transform()->SetPosition({0, 0, 145});
    Tap(ScreenOf({0, 0, 145}));
    EXPECT_EQ(taps, 0) << "beyond 150 units from the camera";

    balloon->transform()->SetPosition({0, 0, 130});
    Tap(ScreenOf({0, 0, 130}));
    EXPECT_EQ(taps, 1) << "within 150 units";
}

}  // namespace
}  // namespace rg::test
