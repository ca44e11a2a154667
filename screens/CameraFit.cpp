/*
 * Awake takes the main camera, Start makes the first fit, and Update compares the aspect with the
 * one Fit stored, setting the field of view again only when it differs.
 */
#include "screens/CameraFit.h"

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
    if (!cam.get() || !Camera::main()) {
        Log::Error("CamAspect on " + gameObject()->name + " found no main camera; the view is left as it is.");
        return;
    }
    Fit();
}

void CamAspect::Update() {
    Camera* mainCam = Camera::main();
    // A stored aspect of 0 means Start made no fit, so Update stays idle after its error.
    if (!cam.get() || !mainCam || _fittedAspect == 0) return;
    const float aspect = static_cast<float>(mainCam->pixelWidth()) / static_cast<float>(mainCam->pixelHeight());
    if (aspect != _fittedAspect) Fit();
}

void CamAspect::Fit() {
    Camera* mainCam = Camera::main();
    _fittedAspect = static_cast<float>(mainCam->pixelWidth()) / static_cast<float>(mainCam->pixelHeight());
    cam->SetFieldOfView(calcVertivalFOV(horizontalFOV, _fittedAspect));
}

float CamAspect::calcVertivalFOV(float hFOVInDeg, float aspectRatio) {
    // The half-angle's tangent scales with the screen side: 60 degrees across gives 60 at aspect 1
    // and about 32.2 at aspect 2.
    return 2 * std::atan(std::tan(hFOVInDeg * kDeg2Rad * 0.5f) / aspectRatio) * kRad2Deg;
}

}  // namespace rg
