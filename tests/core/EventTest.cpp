/*
 * Checks Event, a slot that holds at most one target at a time. A target is a member bound to an
 * object through Bind, a free function or lambda assigned directly, or a callable bound by
 * reference through Ref. Each assignment replaces the previous target, and Reset empties the slot.
 * Two events compare equal when they hold the same method of the same object. A running target may
 * reassign the slot it was called through.
 */
#include "core/model/Event.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace orvelle;

namespace {

struct Sender {
    int id;
};

struct Listener {
    std::vector<std::string> calls;
    void Changed(Sender& sender, int value) {
        calls.push_back("changed " + std::to_string(sender.id) + " " + std::to_string(value));
    }
    void Refresh() { calls.push_back("refresh"); }
};

std::vector<int> freeCalls;
void FreeHandler(Sender&, int value) {
    freeCalls.push_back(value);
}

} // namespace

TEST(Event, EmptyUntilAssignedAndFiringEmptyDoesNothing) {
    using E = Event<Sender&, int>;
    E event;
    EXPECT_FALSE(event);
    Sender s{1};
    // Firing an empty event calls nothing and must not fail; afterwards it still equals both a
    // default Event and nullptr.
    event(s, 5);
    EXPECT_TRUE(event == E());
    EXPECT_TRUE(event == nullptr);
}

TEST(Event, BindsMembersFreeFunctionsAndLambdasAndIsReplacedByAssignment) {
    using E = Event<Sender&, int>;
    Listener listener;
    Sender s{7};

    E event = E::Bind<&Listener::Changed>(&listener);
    event(s, 1);
    event = E::Bind<&Listener::Refresh>(&listener); // a method may ignore what the event carries
    event(s, 2);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"changed 7 1", "refresh"}));

    freeCalls.clear();
    event = &FreeHandler;
    event(s, 3);
    EXPECT_EQ(freeCalls, std::vector<int>{3});

    int sum = 0;
    int factor = 10;
    // With s.id 7, value 2 and factor 10, the sum is 7 * 2 * 10 = 140.
    event = [&sum, &factor](Sender& sender, int value) { sum += sender.id * value * factor; };
    event(s, 2);
    EXPECT_EQ(sum, 140);
    EXPECT_EQ(listener.calls.size(), 2u); // replaced, not added

    // A callable too large to be held by value is bound by reference.
    std::string log;
    int extra = 100;
    int unused = 0;
    // Ref keeps a reference to large, so large must stay alive for as long as event may fire it.
    // Firing with 4 gives 4 + 100 + 0 = "104".
    auto large = [&log, &extra, &unused](Sender&, int value) {
        log += std::to_string(value + extra + unused);
    };
    event = E::Ref(large);
    event(s, 4);
    EXPECT_EQ(log, "104");

    event.Reset();
    EXPECT_FALSE(event);
}

TEST(Event, EqualWhenBoundToTheSameMethodOfTheSameObject) {
    using E = Event<Sender&, int>;
    Listener a, b;
    EXPECT_EQ(E::Bind<&Listener::Changed>(&a), E::Bind<&Listener::Changed>(&a));
    EXPECT_NE(E::Bind<&Listener::Changed>(&a), E::Bind<&Listener::Changed>(&b));
    EXPECT_NE(E::Bind<&Listener::Changed>(&a), E::Bind<&Listener::Refresh>(&a));
    EXPECT_NE(E::Bind<&Listener::Changed>(&a), E());
}

TEST(Event, ListenerMayRebindTheSlotWhileRunning) {
    using E = Event<int>;
    E event;
    std::vector<int> seen;
    auto second = [&seen](int v) { seen.push_back(-v); };
    auto first = [&](int v) {
        seen.push_back(v);
        // The first target rebinds the slot from inside its own call. The first firing therefore
        // records 1, and the second firing reaches second, which records -2.
        event = E::Ref(second);
    };
    event = E::Ref(first);
    event(1);
    event(2);
    EXPECT_EQ(seen, (std::vector<int>{1, -2}));
}
