/*
 * Checks the delivery rules of the event dispatcher: listener order, refused registrations,
 * once-only listeners, registration during a dispatch and return values. Each test registers
 * listeners on the shared instance, dispatches by name and compares what the listeners recorded.
 * Listeners capture locals of the test body by reference, so nothing may dispatch to them after
 * the test returns.
 */
#include <gtest/gtest.h>

#include "sdk/SdkTestSupport.h"
#include "sdk/core/KVSDKEventDispatcher.h"

using namespace KVSDK;
using sdktest::SdkTest;

class EventBusTest : public SdkTest {};

TEST_F(EventBusTest, HigherPriorityFirstEqualPrioritiesInRegistrationOrderAndStopHidesTheRest) {
    auto& bus = KVSDKEventDispatcher::getInstance();
    std::vector<std::string> seen;
    bus.on("e", 2, [&](KVEvent&) { seen.push_back("2a"); });
    bus.on("e", 1000, [&](KVEvent&) { seen.push_back("1000"); });
    bus.on("e", 2, [&](KVEvent&) { seen.push_back("2b"); });
    bus.on("e", 1, [&](KVEvent& e) {
        seen.push_back("1");
        // Stopping comes after the push, so "1" is recorded while the later listener of equal
        // priority is not reached.
        e.stopDispatch();
    });
    bus.on("e", 1, [&](KVEvent&) { seen.push_back("1 hidden"); });
    EXPECT_TRUE(bus.dispatchEvent("e"));
    EXPECT_EQ(seen, (std::vector<std::string>{"1000", "2a", "2b", "1"}));
    EXPECT_FALSE(bus.dispatchEvent("nobody"));
}

TEST_F(EventBusTest, RefusesNonPositivePrioritiesAndTheSameWrapperTwice) {
    auto& bus = KVSDKEventDispatcher::getInstance();
    int calls = 0;
    auto cb = KVEvent::wrap([&](KVEvent&) { ++calls; });
    EXPECT_FALSE(bus.addEventListener("e", 0, cb));
    EXPECT_FALSE(bus.addEventListener("e", KVEvent::PRIORITY_DISABLE, cb));
    EXPECT_TRUE(bus.addEventListener("e", 1, cb));
    // The wrapper is already registered at priority 1, and asking for another priority does not
    // make it a new listener.
    EXPECT_FALSE(bus.addEventListener("e", 5, cb));
    // The same function in a new wrapper is a second listener.
    EXPECT_TRUE(bus.addEventListener("e", 1, KVEvent::wrap(cb->callBack)));
    bus.dispatchEvent("e");
    EXPECT_EQ(calls, 2);
}

TEST_F(EventBusTest, OnceListenerRunsOnceEvenWhenItRedispatchesAndLeavesNoList) {
    auto& bus = KVSDKEventDispatcher::getInstance();
    int calls = 0;
    bus.addOnceEventListener("e", 1, KVEvent::wrap([&](KVEvent&) {
                                 ++calls;
                                 // The nested dispatch must find the listener already removed;
                                 // were it removed only after its callback, this would recurse
                                 // without end.
                                 KVSDKEventDispatcher::getInstance().dispatchEvent("e");
                             }));
    bus.dispatchEvent("e");
    bus.dispatchEvent("e");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(bus.hasEvent("e"));
}

TEST_F(EventBusTest, ListenerAddedDuringDispatchBehindTheCurrentOneRunsInTheSamePass) {
    auto& bus = KVSDKEventDispatcher::getInstance();
    std::vector<int> seen;
    bus.on("e", 10, [&](KVEvent&) {
        seen.push_back(10);
        // Priority 5 lies behind the running 10, so the current pass still reaches it. The size
        // check keeps a further dispatch from adding another one.
        if (seen.size() == 1)
            KVSDKEventDispatcher::getInstance().on("e", 5, [&](KVEvent&) { seen.push_back(5); });
    });
    bus.dispatchEvent("e");
    EXPECT_EQ(seen, (std::vector<int>{10, 5}));
}

TEST_F(EventBusTest, ReturnValueWithoutValueNeitherStoresNorStops) {
    auto& bus = KVSDKEventDispatcher::getInstance();
    bool second = false;
    // Were the empty value stored or treated as an answer, the priority 1 listener would not get
    // to supply 7.
    bus.on("e", 2, [](KVEvent& e) { e.setReturnValue(std::nullopt); });
    bus.on("e", 1, [&](KVEvent& e) {
        second = true;
        e.setReturnValue(Json(7));
    });
    auto r = bus.dispatchWithReturn("e");
    EXPECT_TRUE(second);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, 7);
}
