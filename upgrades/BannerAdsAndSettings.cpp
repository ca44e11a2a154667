/*
 * Passes the call straight to the advertising service and keeps no state.
 */
#include "upgrades/BannerAdsAndSettings.h"

#include "platform/ads/Ads.h"

namespace rg {

void BannerAdsAndSettings::setting() {
    Ads::Get().OpenSettings();
}

}  // namespace rg
