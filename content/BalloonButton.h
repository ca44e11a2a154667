#pragma once

#include "platform/scene/Component.h"

namespace rg {

// Makes a copy of the bonus balloon tappable and lets it drift: its button plays the balloon's
// rewarded advertisement, and a balloon that nobody taps rises away after `lifeSeconds`.
class BalloonButton : public Component {
    RG_COMPONENT(BalloonButton)

public:
    float lifeSeconds = 14;
    float riseSpeed = 40;  // canvas units per second
    float age = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace rg
