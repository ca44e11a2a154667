/*
 * Simulates an advertising SDK with at most one advertisement on screen. A request is either
 * answered at once or stores its callback and goes to ShowFor, which ends it inside the call or
 * leaves it to Advance and Close. All these paths end in Finish, which clears the state and runs
 * the callback. Without instant mode the front end has to keep calling Advance, or close the
 * advertisement, for the callback to come.
 */
#include "platform/ads/SimulatedAds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/Time.h"

namespace rg {

SimulatedAds::SimulatedAds() : SimulatedAds(Policy{}) {}

SimulatedAds::SimulatedAds(const Policy& policy) : _policy(policy), _lastInterstitialAt(Now()) {}

double SimulatedAds::Now() const {
    return Time::unscaledTime();
}

double SimulatedAds::SinceLastInterstitial() const {
    return Now() - _lastInterstitialAt;
}

void SimulatedAds::ShowInterstitial(std::function<void()> onComplete, float /*delay*/, bool force) {
    // The simulated SDK has nothing to load, so it never waits before showing.
    ++_stats.interstitialsRequested;
    bool show = true;
    // The order matters: a busy screen and the policy are tested before force, so force only
    // bypasses the interval.
    if (showing()) {
        ++_stats.interstitialsSkippedBusy;
        show = false;
    } else if (!_policy.showInterstitials) {
        ++_stats.interstitialsSkippedByPolicy;
        show = false;
    } else if (!force && SinceLastInterstitial() < _interval) {
        ++_stats.interstitialsSkippedByInterval;
        show = false;
    }
    if (!show) {
        if (onComplete) onComplete();
        return;
    }
    ++_stats.interstitialsShown;
    // Taken when showing starts, so the advertisement's own length counts towards the next
    // interval.
    _lastInterstitialAt = Now();
    // Stored before ShowFor, which may call Finish before it returns.
    _onInterstitial = std::move(onComplete);
    ShowFor(AdKind::Interstitial, _policy.interstitialSeconds);
}

void SimulatedAds::ShowRewarded(std::function<void(bool rewarded)> onDone) {
    ++_stats.rewardedRequested;
    if (showing()) {
        ++_stats.rewardedBusy;
        ++_stats.rewardedDeclined;
        if (onDone) onDone(false);
        return;
    }
    ++_stats.rewardedShown;
    _onRewarded = std::move(onDone);
    ShowFor(AdKind::Rewarded, _policy.rewardedSeconds);
}

void SimulatedAds::ShowFor(AdKind kind, float seconds) {
    _current = kind;
    _elapsed = 0;
    // A non-finite or negative length becomes 0, which completes inside the request even without
    // instant mode.
    _remaining = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    if (_policy.instant) {
        // The rewardsEarned policy counts only here; outside instant mode the reward depends on
        // watching to the end.
        Finish(kind == AdKind::Rewarded ? _policy.rewardsEarned : true);
    } else if (_remaining <= 0) {
        Finish(true);
    }
}

void SimulatedAds::Finish(bool watchedToEnd) {
    // The state is cleared before the callback so that the callback may ask for another one.
    const AdKind kind = _current;
    auto onInterstitial = std::move(_onInterstitial);
    auto onRewarded = std::move(_onRewarded);
    // A moved-from std::function has an unspecified value, so both members are emptied explicitly.
    _onInterstitial = nullptr;
    _onRewarded = nullptr;
    _current = AdKind::None;
    _remaining = 0;
    _elapsed = 0;
    if (kind == AdKind::Interstitial) {
        if (onInterstitial) onInterstitial();
    } else if (kind == AdKind::Rewarded) {
        ++(watchedToEnd ? _stats.rewardedEarned : _stats.rewardedDeclined);
        if (onRewarded) onRewarded(watchedToEnd);
    }
}

void SimulatedAds::OpenSettings() {
    ++_stats.settingsOpened;
}

void SimulatedAds::SetInterstitialInterval(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("Ads: interstitial interval must be a number of seconds >= 0, got " + std::to_string(seconds) +
                     "; using 0");
        seconds = 0;
    }
    _interval = seconds;
}

float SimulatedAds::remaining() const {
    return showing() ? std::max(_remaining, 0.0f) : 0.0f;
}

float SimulatedAds::closableIn() const {
    if (_current != AdKind::Interstitial) return 0;
    return std::max(_policy.interstitialClosableAfter - _elapsed, 0.0f);
}

bool SimulatedAds::canClose() const {
    return showing() && closableIn() <= 0;
}

float SimulatedAds::secondsUntilInterstitial() const {
    // With an interval of 30 s and 12 s gone this gives 18; once the interval has passed it stays
    // at 0.
    return static_cast<float>(std::max(_interval - SinceLastInterstitial(), 0.0));
}

void SimulatedAds::Advance(float unscaledSeconds) {
    // The elapsed time only grows, so a zero, negative or non-finite step is ignored.
    if (!showing() || !std::isfinite(unscaledSeconds) || unscaledSeconds <= 0) return;
    _elapsed += unscaledSeconds;
    _remaining -= unscaledSeconds;
    if (_remaining <= 0) Finish(true);
}

bool SimulatedAds::Close() {
    // An interstitial is refused until its close countdown ends; closableIn is 0 for a rewarded
    // one, so that closes at any time.
    if (!canClose()) return false;
    // Only a rewarded advertisement can be closed before its end; its reward is then lost.
    Finish(_remaining <= 0);
    return true;
}

}  // namespace rg
