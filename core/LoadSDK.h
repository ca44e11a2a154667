#pragma once

#include "platform/scene/Component.h"

namespace rg {

// The start-up scene: makes sure a current level is stored, waits 3 s and opens scene 1.
class LoadSDK : public Component {
    RG_COMPONENT(LoadSDK)

public:
    static constexpr float startDelay = 3;

    void Start() override;

private:
    Routine OpenFirstLevel();
    int curLevel = 0;
};

}  // namespace rg
