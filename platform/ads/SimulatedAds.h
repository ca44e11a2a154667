#pragma once

#include <functional>

#include "platform/ads/AdsService.h"

namespace rg {

// An advertising service without a network. A shown advertisement either completes at once
// (instant mode, headless runs) or stays on screen for its length while the front end shows
// a sample advertisement, counts it down with Advance and may close it with Close. The game
// is not stepped while one is showing, so game time stands still behind it.
//
// The interstitial interval counts in unscaled time from the moment the service is made,
// as an SDK counts from the start of the process: the first interstitial comes only once
// the interval has passed. A forced interstitial ignores the interval; every shown one
// (forced or not) starts the interval again. Rewarded advertisements are always shown and
// do not touch the interval.
//
// A request made while an advertisement is on screen is answered at once: an interstitial
// completes without being shown, a rewarded one reports no reward.
class SimulatedAds : public AdsService {
public:
    struct Policy {
        bool showInterstitials = true;  // false: no interstitial is ever shown, forced or not
        bool rewardsEarned = true;      // instant mode: whether a rewarded advertisement pays
        bool instant = true;            // a shown advertisement completes inside the request
        float interstitialSeconds = 6;  // full length of an interstitial
        float interstitialClosableAfter = 3;
        float rewardedSeconds = 10;  // watching this long earns the reward
    };
    // Every request and how it ended.
    struct Stats {
        int interstitialsRequested = 0;
        int interstitialsShown = 0;
        int interstitialsSkippedByInterval = 0;
        int interstitialsSkippedByPolicy = 0;
        int interstitialsSkippedBusy = 0;  // asked for while another advertisement was on screen
        int rewardedRequested = 0;
        int rewardedShown = 0;
        int rewardedEarned = 0;
        int rewardedDeclined = 0;  // closed early, refused by the policy or asked for while busy
        int rewardedBusy = 0;
        int settingsOpened = 0;
    };

    SimulatedAds();
    explicit SimulatedAds(const Policy& policy);

    void ShowInterstitial(std::function<void()> onComplete, float delay = -1, bool force = false) override;
    void ShowRewarded(std::function<void(bool rewarded)> onDone) override;
    void OpenSettings() override;
    // A negative or non-finite interval is refused with a warning and taken as 0.
    void SetInterstitialInterval(float seconds) override;
    float interstitialInterval() const override { return _interval; }

    const Policy& policy() const { return _policy; }
    void SetPolicy(const Policy& policy) { _policy = policy; }
    const Stats& stats() const { return _stats; }

    bool showing() const { return _current != AdKind::None; }
    AdKind current() const { return _current; }
    // Seconds until the advertisement on screen ends by itself; 0 when none is showing.
    float remaining() const;
    // Seconds until the interstitial on screen may be closed; 0 when it may be closed now.
    float closableIn() const;
    bool canClose() const;
    // Unscaled seconds until an unforced interstitial would be shown.
    float secondsUntilInterstitial() const;

    // Counts the advertisement on screen down; it completes when its time is over.
    void Advance(float unscaledSeconds);
    // The player closes the advertisement. An interstitial closes only after its close
    // countdown; a rewarded one closes at any time and then pays nothing. False when refused.
    bool Close();

private:
    double Now() const;
    double SinceLastInterstitial() const;
    void ShowFor(AdKind kind, float seconds);
    void Finish(bool watchedToEnd);

    Policy _policy;
    Stats _stats;
    float _interval = 0;
    double _lastInterstitialAt = 0;

    AdKind _current = AdKind::None;
    float _remaining = 0;
    float _elapsed = 0;
    std::function<void()> _onInterstitial;
    std::function<void(bool)> _onRewarded;
};

}  // namespace rg
