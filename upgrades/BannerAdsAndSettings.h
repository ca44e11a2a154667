#pragma once

#include "platform/scene/Component.h"

namespace rg {

// Opens the advertising service's own settings screen (privacy and consent).
class BannerAdsAndSettings : public Component {
    RG_COMPONENT(BannerAdsAndSettings)

public:
    void setting();
};

}  // namespace rg
