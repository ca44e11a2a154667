#pragma once

#include "platform/scene/Component.h"

namespace rg {

// After a countdown of physics steps shows a button that plays an interstitial advertisement.
class IntAdsOpen : public Component {
    RG_COMPONENT(IntAdsOpen)

public:
    Ref<GameObject> intAdsButton;
    float adsTime = 60;
    float timer = 0;
    bool ads = false;

    void Start() override;
    void FixedUpdate() override;
    // The interstitial button.
    void IntAdsButton();
};

}  // namespace rg
