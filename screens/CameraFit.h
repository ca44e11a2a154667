#pragma once

#include "platform/scene/Component.h"

namespace rg {

class Camera;

// The camera fit: fits the main camera's vertical field of view so that every screen shape
// sees the same horizontal field of view, before the first frame and again whenever the
// screen's shape changes (a resized window, fullscreen, a turned device).
class CamAspect : public Component {
    RG_COMPONENT(CamAspect)

public:
    Ref<Camera> cam;
    float horizontalFOV = 60;  // degrees

    void Awake() override;
    void Start() override;
    void Update() override;

    // The vertical field of view, in degrees, that shows hFOVInDeg across a screen of that
    // width / height.
    static float calcVertivalFOV(float hFOVInDeg, float aspectRatio);

private:
    void Fit();

    float _fittedAspect = 0;  // the camera's aspect at the last fit (0 before the first)
};

}  // namespace rg
