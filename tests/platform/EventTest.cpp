/*
 * Pins down how Event behaves when its list of subscribers changes, above all while a raise is
 * under way. Subscribing hands back a token, and unsubscribing takes that token and sets it to 0,
 * so a second attempt with it does nothing.
 */
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Events, raisingWithoutSubscribersDoesNothingAndYieldsAnEmptyResult) {
    Event<void(int)> changed;
    changed.raise(3);
    EXPECT_FALSE(changed.hasSubscribers());
    Event<std::string()> ask;
    // With nobody to answer, the result is a default-constructed value: an empty string here, 0
    // for int.
    EXPECT_EQ(ask.raise(), "");
    Event<int(int)> count;
    EXPECT_EQ(count.raise(5), 0);
}

TEST(Events, subscribersMayUnsubscribeThemselvesAndOthersDuringARaise) {
    Event<void()> ring;
    std::vector<std::string> calls;
    // The callbacks capture these by reference, so they see the values assigned after subscribe
    // returns.
    EventToken first = 0, second = 0, third = 0;
    first = ring.subscribe([&] {
        calls.push_back("first");
        ring.unsubscribe(first); // itself
    });
    second = ring.subscribe([&] {
        calls.push_back("second");
        ring.unsubscribe(third); // one not yet called this raise
    });
    third = ring.subscribe([&] { calls.push_back("third"); });
    ring.raise();
    // The second callback removed the third before its turn, so it is skipped within the same
    // raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(third, 0u);
    EXPECT_EQ(ring.subscriberCount(), 1u);
    calls.clear();
    ring.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    ring.unsubscribe(first); // already gone: ignored
    ring.unsubscribe(second);
    EXPECT_FALSE(ring.hasSubscribers());
}

TEST(Events, aSubscriberAddedDuringARaiseIsFirstCalledByTheNextOne) {
    Event<void(int)> tick;
    std::vector<int> late;
    EventToken lateToken = 0;
    tick.subscribe([&](int) {
        // The check on the token keeps the second raise from adding another late subscriber.
        if (lateToken == 0) lateToken = tick.subscribe([&](int n) { late.push_back(n); });
    });
    tick.raise(1);
    EXPECT_TRUE(late.empty());
    tick.raise(2);
    EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(Events, aReturningSignatureYieldsTheLastSubscribersResult) {
    Event<int(int)> price;
    EventToken base = price.subscribe([](int n) { return n; });
    EventToken doubled = price.subscribe([](int n) { return n * 2; });
    // Both run, but only the later one's 8 is returned, not 4 or a sum.
    EXPECT_EQ(price.raise(4), 8);
    price.unsubscribe(doubled);
    EXPECT_EQ(price.raise(4), 4);
    price.unsubscribe(base);
    EXPECT_EQ(price.raise(4), 0);
}

} // namespace
