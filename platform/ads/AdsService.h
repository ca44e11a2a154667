#pragma once

#include <functional>

namespace rg {

enum class AdKind { None, Interstitial, Rewarded };

// The advertising SDK as the game sees it.
class AdsService {
public:
    virtual ~AdsService() = default;

    // Shows a full-screen advertisement when the interstitial interval has passed since the
    // last one, or always with `force`. `onComplete` runs exactly once: after the
    // advertisement, or at once (inside this call) when none is shown. `delay` is the SDK's
    // wait before showing, in seconds; negative means its default.
    virtual void ShowInterstitial(std::function<void()> onComplete, float delay = -1, bool force = false) = 0;
    // Shows a rewarded advertisement; `onDone` runs exactly once and is told whether the
    // player watched it to the end and so earned the reward.
    virtual void ShowRewarded(std::function<void(bool rewarded)> onDone) = 0;
    // Opens the SDK's own settings screen (privacy and consent choices).
    virtual void OpenSettings() = 0;
    // Seconds that must pass between two interstitials.
    virtual void SetInterstitialInterval(float seconds) = 0;
    virtual float interstitialInterval() const = 0;
};

}  // namespace rg
