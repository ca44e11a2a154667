/*
 * Checks the camera's mappings between world, viewport and screen against points worked out by
 * hand, against each other and against its matrices. Screen points are in pixels from the bottom
 * left, with the depth along the view axis as z, and the expected numbers rest on the 1080 by 1920
 * screen that Screen::Reset restores. The last tests cover where the aspect comes from and which
 * camera Camera::main picks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "tests/support/ExpectNear.h"

namespace rg {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Screen::Reset();
    }
    void TearDown() override { Screen::Reset(); }

    // With no angles the camera looks along +z, so one at z -10 has the origin in front of it at
    // depth 10.
    Camera* MakeCamera(Vector3 position, Vector3 euler = {}, const std::string& tag = "MainCamera") {
        GameObject* g = GameObject::Create("Camera");
        g->tag = tag;
        g->transform()->SetPosition(position);
        g->transform()->SetEulerAngles(euler);
        return g->AddComponent<Camera>();
    }
};

using test::ExpectNear;

TEST_F(CameraTest, ProjectsTheViewCentreAndEdgesOntoTheScreen) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->SetFieldOfView(60);
    // The view axis meets the middle of the screen: 1080 / 2 and 1920 / 2, at depth 10.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {540, 960, 10}, 1e-3f);
    // The top edge of the view at depth 10 lies at 10 * tan(30 deg) above the axis.
    float top = 10 * std::tan(30 * 3.14159265f / 180);
    ExpectNear(cam->WorldToScreenPoint({0, top, 0}), {540, 1920, 10}, 1e-2f);
    // Portrait aspect: the right edge is aspect times the half height away.
    ExpectNear(cam->WorldToScreenPoint({top * 1080.0f / 1920.0f, 0, 0}), {1080, 960, 10}, 1e-2f);
    // A point behind the camera has a negative depth.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0);
}

TEST_F(CameraTest, WorldAndScreenRoundTripUnderARotatedCamera) {
    struct Case {
        Vector3 position, euler;
        bool ortho;
    };
    const Case cameras[] = {
        {{0, 0, -10}, {0, 0, 0}, false},
        {{3, 8, -14}, {20, -30, 5}, false},
        {{-2, 1, -5}, {0, 180, 0}, false},
        {{1, 2, -10}, {10, 15, 0}, true},
    };
    const Vector3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {-4, 6, 1}, {0.25f, 0.5f, 20}};
    for (const Case& c : cameras) {
        // Removes the camera of the previous case.
        Engine::Get().Reset();
        Camera* cam = MakeCamera(c.position, c.euler);
        cam->orthographic = c.ortho;
        for (Vector3 p : points) {
            Vector3 s = cam->WorldToScreenPoint(p);
            // The camera at z -5 turned by 180 degrees looks towards -z and has all four points
            // behind it, so it is covered by the screen to world to screen trip below.
            if (s.z <= 0) continue;  // behind this camera
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
        }
        // And screen -> world -> screen.
        Vector3 s{200, 1500, 7};
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 5e-2f);
    }
}

TEST_F(CameraTest, RayThroughTheScreenCentreFollowsTheViewAxis) {
    Camera* cam = MakeCamera({2, 3, -10}, {30, 45, 0});
    Vector3 forward = cam->transform()->rotation() * Vector3::forward();
    Ray r = cam->ScreenPointToRay(Vector2{540, 960});
    ExpectNear(r.direction, forward, 1e-4f);
    // A ray starts on the near plane, not at the camera's position.
    ExpectNear(r.origin, cam->transform()->position() + forward * cam->nearClipPlane, 1e-4f);

    // Any point on a ray projects back onto the pixel it was cast through.
    Ray corner = cam->ScreenPointToRay(Vector2{100, 1800});
    Vector3 s = cam->WorldToScreenPoint(corner.GetPoint(25));
    EXPECT_NEAR(s.x, 100, 1e-2f);
    EXPECT_NEAR(s.y, 1800, 1e-2f);
}

TEST_F(CameraTest, MatricesAgreeWithTheProjection) {
    Camera* cam = MakeCamera({1, -2, -8}, {10, -20, 3});
    Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{2, 1, 4}, Vector3{-3, 2, 10}}) {
        // MultiplyPoint divides by w, which gives coordinates from -1 to 1 across the view.
        // Viewport coordinates run from 0 to 1, hence v * 2 - 1: 0.5 becomes 0 and 1 stays 1.
        // Points between the near and far planes have z inside -1 to 1.
        Vector3 ndc = vp.MultiplyPoint(p);
        Vector3 v = cam->WorldToViewportPoint(p);
        EXPECT_NEAR(ndc.x, v.x * 2 - 1, 1e-4f);
        EXPECT_NEAR(ndc.y, v.y * 2 - 1, 1e-4f);
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera* cam = MakeCamera({0, 0, -10});
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    Screen::SetSize(800, 600);
    EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);
    EXPECT_EQ(cam->pixelWidth(), 800);
    // A set aspect holds through screen changes until ResetAspect; then 100 by 100 gives 1.
    cam->SetAspect(2);
    Screen::SetSize(100, 100);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 1);

    Log::Capture log;
    // Each bad value gives one log line. The aspect and the field of view keep what they had,
    // while a screen width of 0 is raised to 1.
    cam->SetAspect(0);
    cam->SetFieldOfView(std::nanf(""));
    Screen::SetSize(0, -5);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_FLOAT_EQ(cam->aspect(), 1);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 60);
    EXPECT_EQ(Screen::width(), 1);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera({}, {}, "Untagged");
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = MakeCamera({}, {}, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    // A disabled, destroyed or inactive camera does not count, so the choice falls back to the
    // untagged one, and to null once that is gone too.
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), plain);
    tagged->SetEnabled(true);
    Object::DestroyImmediate(tagged->gameObject());
    EXPECT_EQ(Camera::main(), plain);
    plain->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace rg
