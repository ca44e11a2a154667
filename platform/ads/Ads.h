#pragma once

#include "platform/ads/AdsService.h"

namespace rg {

// The process-wide advertising service. Until one is set, a stand-in answers every request
// at once, the same way every time: no interstitial is ever shown and every reward is earned.
class Ads {
public:
    static AdsService& Get();
    // Installs a service (not owned); nullptr returns to the stand-in.
    static void Set(AdsService* service);

private:
    static AdsService*& Current();
};

}  // namespace rg
