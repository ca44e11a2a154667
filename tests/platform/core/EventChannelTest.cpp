/*
 * Checks which handlers an EventChannel calls, in what order and with which value, while its
 * subscriber list changes between raises and from inside a handler. The recording handlers append
 * their name and the argument to one shared list of strings, so a single comparison of that list
 * shows order, arguments and missing calls together. SubscriberCount is checked beside it, since a
 * handler that is merely skipped would leave the same list as one that is really gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EventChannel.h"

namespace rg {
namespace {

class EventChannelTest : public ::testing::Test {
protected:
    EventChannel<int> channel;
    std::vector<std::string> calls;
    EventChannel<int>::Token Add(const std::string& name) {
        return channel.Subscribe([this, name](int v) { calls.push_back(name + std::to_string(v)); });
    }
};

TEST_F(EventChannelTest, RaisesInSubscriptionOrderWithTheArguments) {
    Add("a");
    const auto b = Add("b");
    Add("c");
    channel.Raise(1);
    channel.Unsubscribe(b);
    // A name that subscribes again goes to the end, not into the place it freed, hence "c2" before
    // "b2".
    Add("b");
    channel.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2", "b2"}));
    EXPECT_EQ(channel.SubscriberCount(), 3u);
}

TEST_F(EventChannelTest, HandlerThatUnsubscribesItselfRunsOnceAndTheOthersStillRun) {
    // Declared before the handler and captured by reference, because the token is known only once
    // Subscribe has returned.
    EventChannel<int>::Token self = 0;
    Add("a");
    self = channel.Subscribe([&](int v) {
        calls.push_back(std::string("self") + std::to_string(v));
        channel.Unsubscribe(self);
    });
    Add("c");
    channel.Raise(1);
    channel.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "self1", "c1", "a2", "c2"}));
    EXPECT_EQ(channel.SubscriberCount(), 2u);
}

TEST_F(EventChannelTest, HandlerRemovedByAnotherDuringARaiseIsNotCalledAfterwards) {
    EventChannel<int>::Token first = 0, last = 0;
    first = Add("first");
    channel.Subscribe([&](int v) {
        calls.push_back(std::string("remover") + std::to_string(v));
        channel.Unsubscribe(first);  // already called in this raise
        channel.Unsubscribe(last);   // not yet called: skipped
    });
    last = Add("last");
    channel.Raise(1);
    // Here the remover unsubscribes two tokens that are already gone, which must leave the count
    // at 1.
    channel.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "remover1", "remover2"}));
    EXPECT_EQ(channel.SubscriberCount(), 1u);
}

TEST_F(EventChannelTest, HandlerAddedDuringARaiseRunsFromTheNextRaise) {
    int added = 0;
    channel.Subscribe([&](int) {
        // Many at once, so that the list grows while it is being walked.
        if (added++ == 0)
            for (int i = 0; i < 20; ++i) Add("new");
    });
    channel.Raise(1);
    EXPECT_TRUE(calls.empty());
    channel.Raise(2);
    EXPECT_EQ(calls.size(), 20u);
    EXPECT_EQ(calls.front(), "new2");
}

TEST_F(EventChannelTest, ClearDuringARaiseStopsTheRest) {
    channel.Subscribe([&](int) { channel.Clear(); });
    Add("b");
    channel.Raise(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(channel.HasSubscribers());
    // The clearing handler removed itself too. Were it still subscribed, it would run before "c"
    // and silence it.
    Add("c");
    channel.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"c2"}));
}

TEST_F(EventChannelTest, NestedRaiseKeepsTheListConsistent) {
    EventChannel<int>::Token b = 0;
    channel.Subscribe([&](int v) {
        calls.push_back(std::string("a") + std::to_string(v));
        // Without this guard the nested raise would raise again without end. The order is a1, then
        // a2 and b2 from inside, then no b1.
        if (v == 1) {
            channel.Raise(2);        // runs a and b inside the outer raise
            channel.Unsubscribe(b);  // the outer raise then skips b
        }
    });
    b = Add("b");
    channel.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "b2"}));
    EXPECT_EQ(channel.SubscriberCount(), 1u);
    channel.Unsubscribe(12345);  // an unknown token changes nothing
    EXPECT_EQ(channel.SubscriberCount(), 1u);
}

}  // namespace
}  // namespace rg
