/*
 * Drives SimulatedAds by hand and checks when an ad is shown, when its completion runs and which
 * counters a request changes. Two clocks are at work: Wait steps the engine and so moves the
 * unscaled time that the interstitial interval is measured on, while Advance moves only the ad on
 * screen. An instant policy finishes a request inside the Show call; the one from Countdown keeps
 * the ad up until Advance or Close ends it. Through both runs the same rule: a callback runs once
 * per request, also when the ad was skipped or refused. The last test goes through the global Ads
 * accessor.
 */
#include <gtest/gtest.h>

#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace rg {
namespace {

using Policy = SimulatedAds::Policy;

// The engine reset puts the clock back to 0, which the times in the tests count from. Ads holds a
// plain pointer to whatever a test installed, so TearDown clears it even when a failed assertion
// made the test return early.
class SimulatedAdsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Ads::Set(nullptr); }
    // Runs frames until the unscaled clock has moved on by `seconds` (a multiple of 0.25).
    static void Wait(double seconds) {
        // Steps of 0.25 add up exactly in binary, and the 1e-9 slack keeps rounding from adding a
        // frame: Wait(9.75) is 39 steps.
        const double until = Time::unscaledTime() + seconds;
        while (Time::unscaledTime() < until - 1e-9) Engine::Get().Step(0.25f);
    }
    // Default policy except that ads stay on screen and need Advance or Close to end.
    static Policy Countdown() {
        Policy p;
        p.instant = false;
        return p;
    }
};

// With a 10 s interval, the requests at 5, 14.75, 20 and 29.75 s are skipped, and those at 15, 20
// (forced) and 30 s are shown. That gives the totals at the end: 7 requested, 3 shown, 4 skipped,
// 7 completions.
TEST_F(SimulatedAdsTest, InterstitialIntervalCountsFromStartAndFromTheLastShown) {
    Wait(5);
    SimulatedAds ads;  // made at 5 s
    ads.SetInterstitialInterval(10);
    int completions = 0;
    auto done = [&] { ++completions; };

    ads.ShowInterstitial(done);  // 5 s: too early
    Wait(9.75);
    ads.ShowInterstitial(done);  // 14.75 s: still too early
    EXPECT_EQ(ads.stats().interstitialsShown, 0);
    EXPECT_EQ(completions, 2);
    Wait(0.25);
    ads.ShowInterstitial(done);  // 15 s: exactly the interval
    EXPECT_EQ(ads.stats().interstitialsShown, 1);
    Wait(5);
    ads.ShowInterstitial(done);            // 5 s after the last one
    // The last argument takes the ad past the interval. It still counts as shown, so the next
    // unforced one is due at 30 s, not at 25 s.
    ads.ShowInterstitial(done, -1, true);  // forced
    EXPECT_EQ(ads.stats().interstitialsShown, 2);
    Wait(9.75);
    ads.ShowInterstitial(done);  // the forced one started the interval again
    Wait(0.25);
    ads.ShowInterstitial(done);

    EXPECT_EQ(completions, 7);
    const auto& s = ads.stats();
    EXPECT_EQ(s.interstitialsRequested, 7);
    EXPECT_EQ(s.interstitialsShown, 3);
    EXPECT_EQ(s.interstitialsSkippedByInterval, 4);
    // 3 shown and 4 skipped already account for the 7 requests, so the other two skip counters
    // must be zero.
    EXPECT_EQ(s.interstitialsSkippedByPolicy + s.interstitialsSkippedBusy, 0);
}

TEST_F(SimulatedAdsTest, GamePausedBehindTheAdDoesNotMoveTheInterval) {
    SimulatedAds ads(Countdown());
    ads.SetInterstitialInterval(10);
    Wait(10);
    ads.ShowInterstitial([] {});
    // Enough to run the ad to its end. The engine takes no step meanwhile, so the clock still
    // stands at 10 s and the whole interval is left.
    ads.Advance(60);  // the ad's own time is not the game's clock
    EXPECT_FALSE(ads.showing());
    EXPECT_FLOAT_EQ(ads.secondsUntilInterstitial(), 10);
}

// How a shown interstitial ends, and when its completion runs.
struct EndCase {
    const char* name;
    bool instant;
    // False places the request inside a 100 s interval, so it is skipped but must still complete.
    bool shown;
    bool closeEarly;  // close once the close countdown is over, before the ad's end
};

class InterstitialCompletion : public SimulatedAdsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(InterstitialCompletion, RunsExactlyOnce) {
    const EndCase c = GetParam();
    Policy p;
    p.instant = c.instant;
    SimulatedAds ads(p);
    // The request comes at time 0, right after construction: an interval of 0 lets it through and
    // 100 s blocks it, so no forcing is needed.
    ads.SetInterstitialInterval(c.shown ? 0 : 100);
    int completions = 0;
    ads.ShowInterstitial([&] { ++completions; });
    EXPECT_EQ(ads.stats().interstitialsShown, c.shown ? 1 : 0);

    // A skipped request has nothing to count down, so it completes inside the call under the
    // countdown policy too.
    if (c.instant || !c.shown) {
        EXPECT_EQ(completions, 1);  // inside the call
        EXPECT_FALSE(ads.showing());
    } else {
        EXPECT_EQ(completions, 0);
        ASSERT_TRUE(ads.showing());
        EXPECT_EQ(ads.current(), AdKind::Interstitial);
        EXPECT_FLOAT_EQ(ads.remaining(), p.interstitialSeconds);
        EXPECT_FALSE(ads.Close());  // the close countdown runs first
        // Stops half a second short of the moment the ad may be closed, then crosses it. Becoming
        // closable must not run the completion by itself; only Close or the ad's end does.
        ads.Advance(p.interstitialClosableAfter - 0.5f);
        EXPECT_FALSE(ads.canClose());
        EXPECT_FLOAT_EQ(ads.closableIn(), 0.5f);
        EXPECT_FALSE(ads.Close());
        ads.Advance(0.5f);
        EXPECT_TRUE(ads.canClose());
        EXPECT_EQ(completions, 0);
        if (c.closeEarly) {
            EXPECT_TRUE(ads.Close());
        } else {
            // Checks 0.01 s before and 0.01 s after the end, so that the result does not hang on
            // float rounding at the exact moment.
            ads.Advance(ads.remaining() - 0.01f);
            EXPECT_EQ(completions, 0);
            ads.Advance(0.02f);
        }
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.current(), AdKind::None);
    // The ad is over, so neither another Close nor more time may run the completion a second time.
    EXPECT_FALSE(ads.Close());
    ads.Advance(100);
    EXPECT_EQ(completions, 1);
}

// The case names become part of the test names, where gtest accepts only letters, digits and
// underscores. Closing early appears only with a countdown, as an instant ad is gone before Close
// could be called.
INSTANTIATE_TEST_SUITE_P(Ends, InterstitialCompletion,
                         ::testing::Values(EndCase{"InstantShown", true, true, false},
                                           EndCase{"InstantSkipped", true, false, false},
                                           EndCase{"CountdownSkipped", false, false, false},
                                           EndCase{"CountdownWatched", false, true, false},
                                           EndCase{"CountdownClosed", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedAdsTest, RewardedIsAlwaysShownAndPaysOnlyWhenWatchedToTheEnd) {
    int calls = 0;
    bool last = false;
    auto onDone = [&](bool rewarded) {
        ++calls;
        last = rewarded;
    };
    {
        SimulatedAds ads;  // instant, rewards earned
        // Would hold back an unforced interstitial for 1000 s; rewarded ads ignore it.
        ads.SetInterstitialInterval(1000);
        ads.ShowRewarded(onDone);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(last);
        Policy p;
        p.rewardsEarned = false;
        // The policy can be replaced between ads. Without rewards the ad still counts as shown,
        // but the callback gets false and the ad counts as declined.
        ads.SetPolicy(p);
        ads.ShowRewarded(onDone);
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(last);
        EXPECT_EQ(ads.stats().rewardedShown, 2);
        EXPECT_EQ(ads.stats().rewardedEarned, 1);
        EXPECT_EQ(ads.stats().rewardedDeclined, 1);
    }
    calls = 0;
    // A new object starts its own counters at zero, so the totals below cover only the two
    // countdown ads.
    SimulatedAds ads(Countdown());
    ads.ShowRewarded(onDone);
    EXPECT_EQ(ads.current(), AdKind::Rewarded);
    EXPECT_TRUE(ads.canClose());  // a rewarded ad can be left at any moment
    ads.Advance(ads.remaining() - 0.01f);
    EXPECT_EQ(calls, 0);
    ads.Advance(0.02f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(last);

    ads.ShowRewarded(onDone);
    // Leaving after 1 s gives up the reward: the callback gets false at once, and the time that
    // passes later does not call it again.
    ads.Advance(1);
    EXPECT_TRUE(ads.Close());
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(last);
    ads.Advance(100);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ads.stats().rewardedRequested, 2);
    EXPECT_EQ(ads.stats().rewardedEarned, 1);
    EXPECT_EQ(ads.stats().rewardedDeclined, 1);
}

TEST_F(SimulatedAdsTest, RequestsWhileAnAdIsOnScreenAreAnsweredAtOnce) {
    SimulatedAds ads(Countdown());
    int rewardedCalls = 0, nestedInterstitial = 0, nestedRewarded = 0;
    // Starts as true so that a false handed to the nested callback can be told from a callback
    // that never ran.
    bool earned = false, nestedEarned = true;
    ads.ShowRewarded([&](bool r) {
        ++rewardedCalls;
        earned = r;
    });
    // Forcing passes the interval but not an ad that is already up, so this one is counted as
    // busy.
    ads.ShowInterstitial([&] { ++nestedInterstitial; }, -1, true);
    ads.ShowRewarded([&](bool r) {
        ++nestedRewarded;
        nestedEarned = r;
    });
    EXPECT_EQ(nestedInterstitial, 1);
    EXPECT_EQ(nestedRewarded, 1);
    EXPECT_FALSE(nestedEarned);
    EXPECT_EQ(ads.current(), AdKind::Rewarded);  // the first one is still on screen
    ads.Advance(ads.remaining());
    EXPECT_EQ(rewardedCalls, 1);
    EXPECT_TRUE(earned);
    EXPECT_EQ(nestedInterstitial + nestedRewarded, 2);

    // The refused rewarded request counts as busy and as declined, but not as shown; the earned
    // one is the first ad.
    const auto& s = ads.stats();
    EXPECT_EQ(s.interstitialsSkippedBusy, 1);
    EXPECT_EQ(s.interstitialsShown, 0);
    EXPECT_EQ(s.rewardedBusy, 1);
    EXPECT_EQ(s.rewardedShown, 1);
    EXPECT_EQ(s.rewardedEarned, 1);
    EXPECT_EQ(s.rewardedDeclined, 1);
}

TEST_F(SimulatedAdsTest, CompletionMayAskForTheNextAd) {
    SimulatedAds ads(Countdown());
    int interstitials = 0, rewarded = 0;
    // The finished ad has to be off the screen before its callback runs, or the request made in
    // here would be refused as busy.
    ads.ShowRewarded([&](bool) {
        ++rewarded;
        ads.ShowInterstitial([&] { ++interstitials; }, -1, true);
    });
    ads.Advance(ads.remaining());
    EXPECT_EQ(rewarded, 1);
    ASSERT_EQ(ads.current(), AdKind::Interstitial);
    EXPECT_EQ(interstitials, 0);
    ads.Advance(ads.remaining());
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(rewarded, 1);

    // The same in instant mode nests inside the first call.
    SimulatedAds instant;
    // Both callbacks have run when the outer call returns, taking the shared count from 1 to 2.
    instant.ShowRewarded([&](bool) { instant.ShowInterstitial([&] { ++interstitials; }, -1, true); });
    EXPECT_EQ(interstitials, 2);
    EXPECT_EQ(instant.stats().interstitialsShown, 1);
}

TEST_F(SimulatedAdsTest, PolicyWithoutInterstitialsNeverShowsOneButStillCompletes) {
    Policy p = Countdown();
    p.showInterstitials = false;
    SimulatedAds ads(p);
    int completions = 0;
    // Forcing does not override the policy; both requests complete without an ad.
    ads.ShowInterstitial([&] { ++completions; }, -1, true);
    ads.ShowInterstitial([&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.stats().interstitialsSkippedByPolicy, 2);
    EXPECT_EQ(ads.stats().interstitialsShown, 0);
}

TEST_F(SimulatedAdsTest, ZeroLengthAdsAndEmptyCallbacksComplete) {
    Policy p = Countdown();
    p.interstitialSeconds = 0;
    p.rewardedSeconds = 0;
    SimulatedAds ads(p);
    bool earned = false;
    // An ad of zero length ends inside the Show call even with a countdown policy, and counts as
    // watched to the end.
    ads.ShowRewarded([&](bool r) { earned = r; });
    EXPECT_TRUE(earned);
    ads.ShowInterstitial(nullptr, -1, true);
    ads.ShowRewarded(nullptr);
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.stats().interstitialsShown, 1);
    EXPECT_EQ(ads.stats().rewardedEarned, 2);
}

TEST_F(SimulatedAdsTest, SettingsAndBadIntervals) {
    SimulatedAds ads;
    ads.OpenSettings();
    ads.OpenSettings();
    EXPECT_EQ(ads.stats().settingsOpened, 2);

    Log::Capture log;
    ads.SetInterstitialInterval(65);
    EXPECT_FLOAT_EQ(ads.interstitialInterval(), 65);
    // A negative interval becomes 0 and is logged once; the valid 65 before it logs nothing.
    ads.SetInterstitialInterval(-3);
    EXPECT_FLOAT_EQ(ads.interstitialInterval(), 0);
    EXPECT_EQ(log.Count("interstitial interval"), 1);
}

TEST_F(SimulatedAdsTest, GlobalAccessorFallsBackToAStandIn) {
    int completions = 0, earned = 0;
    // With nothing installed, Get still returns a working object. It completes a forced
    // interstitial without showing it and grants the reward.
    Ads::Get().SetInterstitialInterval(0);
    Ads::Get().ShowInterstitial([&] { ++completions; }, -1, true);
    Ads::Get().ShowRewarded([&](bool r) { earned += r; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(earned, 1);
    auto* standIn = dynamic_cast<SimulatedAds*>(&Ads::Get());
    ASSERT_NE(standIn, nullptr);
    EXPECT_FALSE(standIn->showing());
    EXPECT_EQ(standIn->stats().interstitialsShown, 0);  // never, so that runs do not depend on the clock

    SimulatedAds mine(Countdown());
    // Set is given the address of a local, so it has to be cleared before that object goes out of
    // scope.
    Ads::Set(&mine);
    EXPECT_EQ(&Ads::Get(), &mine);
    Ads::Get().SetInterstitialInterval(65);
    EXPECT_FLOAT_EQ(mine.interstitialInterval(), 65);
    Ads::Set(nullptr);
    EXPECT_NE(&Ads::Get(), &mine);
}

}  // namespace
}  // namespace rg
