#include "audio/RateUsPopup.h"

#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/UrlOpener.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace rg {

void RateUsPopup::Start() {
    // Always the full countdown: a rating can be wiped with the rest of the store (the restart
    // after the last level) while this scene runs, and the prompt must not fire at once then.
    timer = cooldownTime;
    // A bad address would only show when the player presses rate; say so at once.
    if (!UrlOpener::IsWebAddress(storePage))
        Log::Error("RateUsPopup: the store page \"" + storePage + "\" is not an http or https address.");
}

void RateUsPopup::Update() {
    // The countdown stands still until the tutorial key exists. Later leaves isOpen true, which
    // keeps the prompt from returning in this scene, while the key written by RateUs stops it in
    // later scenes as well.
    if (PlayerPrefs::HasKey(StoredKeys::rateUs) || isOpen || !PlayerPrefs::HasKey(StoredKeys::tutorial)) return;
    timer -= Time::deltaTime();
    if (timer <= 0) {
        isOpen = true;
        if (rateUsPanel) rateUsPanel->SetActive(true);
        Time::SetTimeScale(0);
    }
}

void RateUsPopup::Later() {
    if (rateUsPanel) rateUsPanel->SetActive(false);
    Time::SetTimeScale(1);
}

void RateUsPopup::RateUs() {
    UrlOpener::Open(storePage);
    PlayerPrefs::SetInt(StoredKeys::rateUs, 1);
    if (rateUsPanel) rateUsPanel->SetActive(false);
    Time::SetTimeScale(1);
}

}  // namespace rg
