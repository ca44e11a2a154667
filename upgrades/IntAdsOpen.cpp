#include "upgrades/IntAdsOpen.h"

#include "board/DragManager.h"
#include "platform/ads/Ads.h"
#include "platform/scene/Time.h"

namespace rg {

void IntAdsOpen::Start() {
    timer = adsTime;
}

void IntAdsOpen::FixedUpdate() {
    if (ads) return;
    timer -= Time::deltaTime();
    if (timer < 0) {
        ads = true;
        // A shape in hand goes back where it was picked up before the button covers the board.
        if (auto* dm = GetComponent<DragManager>(); dm && dm->objectToMove) dm->OnRelease(dm->_lastParent);
        if (intAdsButton) intAdsButton->SetActive(true);
    }
}

void IntAdsOpen::IntAdsButton() {
    Ref<IntAdsOpen> self(this);
    Ads::Get().ShowInterstitial(
        [self] {
            if (!self) return;
            self->ads = false;
            self->timer = self->adsTime;
            if (self->intAdsButton) self->intAdsButton->SetActive(false);
        },
        -1, false);
}

}  // namespace rg
