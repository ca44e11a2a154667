#pragma once

#include "platform/scene/Component.h"

namespace rg {

class Camera;

// Fits the main camera's vertical field of view so that every screen shape sees the same
// horizontal field of view. Done once, before the first frame.
class CamAspect : public Component {
    RG_COMPONENT(CamAspect)

public:
    Ref<Camera> cam;
    float horizontalFOV = 60;  // degrees

    void Awake() override;
    void Start() override;

    // The vertical field of view, in degrees, that shows hFOVInDeg across a screen of that
    // width / height.
    static float calcVertivalFOV(float hFOVInDeg, float aspectRatio);
};

}  // namespace rg
