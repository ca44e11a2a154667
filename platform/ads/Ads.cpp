/*
 * Holds one process-wide service pointer and falls back to a simulated service while it is null.
 */
#include "platform/ads/Ads.h"

#include "platform/ads/SimulatedAds.h"

namespace rg {

AdsService*& Ads::Current() {
    static AdsService* current = nullptr;
    return current;
}

AdsService& Ads::Get() {
    if (AdsService* s = Current()) return *s;
    // Built on first need and then kept, so references to it stay valid after Set.
    static SimulatedAds standIn(
        SimulatedAds::Policy{.showInterstitials = false, .rewardsEarned = true, .instant = true});
    return standIn;
}

void Ads::Set(AdsService* service) {
    Current() = service;
}

}  // namespace rg
