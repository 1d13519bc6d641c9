/*
 * Tests a Notifier that calls its connected listeners in the order they connected, and the
 * Connection handles that end a listener when they are disconnected, destroyed or moved from. A
 * notification round skips listeners disconnected during it and leaves listeners connected during
 * it for the next round. The cases also cover handles that outlive their notifier, moved and empty
 * handles, a ConnectionList that disconnects a group, and a listener that destroys the notifier
 * mid-round.
 */
#include "core/model/Notifier.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace orvelle;

namespace {

TEST(Notifier, CallsListenersInTheOrderTheyConnectedUntilTheirConnectionsGo) {
    Notifier<int> notifier;
    std::vector<std::string> heard;
    Connection first =
        notifier.Connect([&](int v) { heard.push_back("first " + std::to_string(v)); });
    {
        Connection second =
            notifier.Connect([&](int v) { heard.push_back("second " + std::to_string(v)); });
        // Both connections are alive here, so both listeners hear 1, first before second.
        notifier(1);
    }
    // Leaving the block destroyed second's Connection, which disconnected it, so only first hears
    // 2.
    notifier(2);
    first.Disconnect();
    // No listener remains, so 3 is heard by nobody and the count below is zero.
    notifier(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1", "first 2"}));
    EXPECT_EQ(notifier.ListenerCount(), 0u);
}

TEST(Notifier, ListenersMayConnectAndDisconnectWhileANotificationRuns) {
    Notifier<> notifier;
    std::vector<std::string> heard;
    Connection late;
    Connection second;
    Connection first = notifier.Connect([&] {
        heard.push_back("first");
        second.Disconnect(); // not called any more, even in this round
        // The check makes sure late connects only once, during the first round.
        if (!late.Connected()) {
            late = notifier.Connect([&] { heard.push_back("late"); }); // from the next round on
        }
    });
    second = notifier.Connect([&] { heard.push_back("second"); });
    Connection self;
    // self is declared before the lambda captures it by reference, so the listener can end its own
    // connection while it runs.
    self = notifier.Connect([&] {
        heard.push_back("self");
        self.Disconnect();
    });
    notifier();
    notifier();
    // Round one gives first and self: second was removed by first, and late is not called yet.
    // Round two gives first and late: self removed itself.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "self", "first", "late"}));
}

TEST(Notifier, AConnectionOutlivingItsNotifierDoesNothing) {
    Connection connection;
    {
        Notifier<> notifier;
        connection = notifier.Connect([] {});
        EXPECT_TRUE(connection.Connected());
    }
    // Destroying the notifier ended the connection, but the handle can still be queried.
    EXPECT_FALSE(connection.Connected());
    connection.Disconnect(); // harmless
}

TEST(Notifier, AMovedConnectionKeepsTheListenerAndTheEmptyOneDoesNot) {
    Notifier<> notifier;
    int calls = 0;
    Connection a = notifier.Connect([&] { ++calls; });
    Connection b = std::move(a);
    a.Disconnect(); // empty now: must not remove b's listener
    notifier();
    EXPECT_EQ(calls, 1);
    ConnectionList list;
    // The list takes connections by move and owns them as a group.
    list += std::move(b);
    list += notifier.Connect([&] { ++calls; });
    notifier();
    // Both listeners ran once, so calls goes from 1 to 3.
    EXPECT_EQ(calls, 3);
    list.DisconnectAll();
    notifier();
    EXPECT_EQ(calls, 3);
}

TEST(Notifier, AListenerMayDestroyTheNotifierItListensTo) {
    auto notifier = std::make_unique<Notifier<>>();
    int calls = 0;
    Connection first = notifier->Connect([&] {
        ++calls;
        // This destroys the Notifier while its call operator is still running this listener.
        notifier.reset();
    });
    Connection second = notifier->Connect([&] { ++calls; });
    (*notifier)();
    EXPECT_EQ(calls, 2); // the round ends over the state it started with
    // Destroying the notifier also ended first's connection, even though first was the listener
    // running.
    EXPECT_FALSE(first.Connected());
}

} // namespace
