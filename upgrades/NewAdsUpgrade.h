#pragma once

#include "platform/scene/Component.h"

namespace rg {

// Opens the free offers of the inherited upgrades and the two boosts after a countdown.
class NewAdsUpgrade : public Component {
    RG_COMPONENT(NewAdsUpgrade)

public:
    float time = 0;
    float adsTime = 30;
    bool adsStart = false;

    void Start() override;
    void Update() override;
    // Closes the offers and restarts the countdown.
    void adsAgain();
};

}  // namespace rg
