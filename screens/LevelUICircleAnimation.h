#pragma once

#include "platform/scene/Component.h"

namespace rg {

// The focus circle's animation: it pops once (up to 1.15 and back, 0.6 s), then breathes
// between scale 1 and 1.15 while swinging to 45 degrees and back, one second each way.
class LevelUICircleAnimation : public Component {
    RG_COMPONENT(LevelUICircleAnimation)

public:
    void Start() override;
};

}  // namespace rg
