/*
 * Checks that a fixed horizontal field of view is turned into the right vertical one for the
 * screen's shape, first as plain arithmetic and then on a live camera as the screen changes size.
 * The engine and the screen are global, so both are reset before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "screens/CameraFit.h"

namespace rg::test {
namespace {

class CameraFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Screen::Reset();
    }
    void TearDown() override {
        Engine::Get().Reset();
        Screen::Reset();
    }
};

TEST_F(CameraFitTest, KeepsTheHorizontalFieldOfViewAcrossScreenShapes) {
    struct Case {
        float hFov, aspect, vFov;
    };
    // The vertical angle is 2 * atan(tan(h / 2) / aspect): for 90 degrees at aspect 2, tan 45 is
    // 1, halved to 0.5, which gives 53.13.
    const Case cases[] = {
        {60, 1, 60},
        {60, 9.0f / 16.0f, 91.4928f},
        {60, 16.0f / 9.0f, 35.9834f},
        {90, 2, 53.1301f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CamAspect::calcVertivalFOV(c.hFov, c.aspect), c.vFov, 1e-3f) << c.hFov << " at " << c.aspect;
}

TEST_F(CameraFitTest, FitsTheMainCameraBeforeTheFirstFrameAndAfterEveryChangeOfShape) {
    Screen::SetSize(1080, 1920);
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    Camera* cam = camObject->AddComponent<Camera>();
    // The tagged camera must exist by now, since the reference is expected to be found before any
    // step has run.
    auto* fit = GameObject::Create("fit")->AddComponent<CamAspect>();
    fit->horizontalFOV = 60;
    EXPECT_EQ(fit->cam.get(), cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 60) << "nothing changes before the start step";

    Engine::Get().Step(1.0f / 60);
    EXPECT_NEAR(cam->fieldOfView(), 91.49f, 0.01f);

    // A resized window is fitted again before it is drawn, and so is the way back.
    Screen::SetSize(1000, 1000);
    Engine::Get().Step(1.0f / 60);
    EXPECT_NEAR(cam->fieldOfView(), 60, 0.01f);
    Screen::SetSize(540, 960);
    Engine::Get().Step(1.0f / 60);
    EXPECT_NEAR(cam->fieldOfView(), 91.49f, 0.01f);
}

TEST_F(CameraFitTest, WithoutACameraItSaysSoAndStaysQuiet) {
    // Capturing starts before the component is added, so a message from either the adding or the
    // first step is counted.
    Log::Capture log;
    GameObject::Create("fit")->AddComponent<CamAspect>();
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(log.Count("found no main camera"), 1);
}

}  // namespace
}  // namespace rg::test
