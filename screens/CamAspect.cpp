/*
 * Sets the camera's vertical field of view once from a fixed horizontal one. Awake stores the main
 * camera in cam, and Start converts horizontalFOV using the screen's aspect ratio.
 */
#include "screens/CamAspect.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"

namespace rg {

namespace {
// Degrees to radians and back, as 32-bit floats.
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.29578f;
}  // namespace

void CamAspect::Awake() {
    cam = Camera::main();
}

void CamAspect::Start() {
    Camera* c = cam.get();
    Camera* mainCam = Camera::main();
    if (!c || !mainCam) {
        Log::Error("CamAspect on " + gameObject()->name + " found no main camera; the view is left as it is.");
        return;
    }
    const float aspect = static_cast<float>(mainCam->pixelWidth()) / static_cast<float>(mainCam->pixelHeight());
    c->SetFieldOfView(calcVertivalFOV(horizontalFOV, aspect));
}

// With 60 degrees across and an aspect of 0.5: tan 30 is 0.577, divided by 0.5 is 1.155, whose
// arctangent doubled is about 98.2 degrees.
float CamAspect::calcVertivalFOV(float hFOVInDeg, float aspectRatio) {
    return 2 * std::atan(std::tan(hFOVInDeg * kDeg2Rad * 0.5f) / aspectRatio) * kRad2Deg;
}

}  // namespace rg
