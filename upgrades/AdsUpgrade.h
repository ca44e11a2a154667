#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace rg {

// Opens the free offers of the per-level purchases after a countdown of game time.
class AdsUpgrade : public Component {
    RG_COMPONENT(AdsUpgrade)

public:
    float time = 0;
    float adsTime = 30;
    bool adsStart = false;
    std::vector<Ref<GameObject>> freeUpgradeButtons;

    void Start() override;
    void Update() override;
    // Closes the offers and restarts the countdown.
    void adsAgain();
};

}  // namespace rg
