/*
 * Pins down the contract of KVEventDispatcher, the event bus with immediate and queued delivery.
 * DispatchEventImm runs the handlers inside the call, while DispatchEvent holds the event until
 * Update drains the queue. The tests change registrations during a walk, invalidate or destroy
 * listeners, and let handlers throw, then compare the strings collected in the fixture with the
 * expected run order. The dispatcher is shared by all the tests here, so the fixture resets it on
 * both sides of each one. A last test checks the string values behind some event names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"

namespace {

// A listener whose validity a test can switch off, to imitate an owner that has gone stale while
// its registration remains.
struct Listener : IEventListener {
    bool valid = true;
    bool isListenerValid() override { return valid; }
};

struct BusTest : ::testing::Test {
    void SetUp() override { KVEventDispatcher::dispatcher().reset(); }
    void TearDown() override {
        // The handlers capture the fixture or locals of the test body, so they must not stay
        // registered after the test ends.
        KVEventDispatcher::dispatcher().reset();
        // A test may have installed a sink that writes to a local vector; the empty sink replaces
        // it before anything else logs.
        engine::Log::setSink({});
    }
    std::vector<std::string> seen;
    // Builds a handler that records its tag followed by the int payload: tag "a" with payload 1
    // gives "a1". When the event carries no int, eventData yields null and the tag is recorded
    // alone.
    IEventHander rec(const std::string& tag) {
        return [this, tag](const std::any& d) {
            const int* v = eventData<int>(d);
            seen.push_back(v ? tag + std::to_string(*v) : tag);
        };
    }
};

TEST_F(BusTest, ImmediateRunsInRegistrationOrderAndDuplicatesRunTwice) {
    Listener a, b;
    KVEventDispatcher::RegisterEvent("E", &a, rec("a"));
    KVEventDispatcher::RegisterEvent("E", &b, rec("b"));
    KVEventDispatcher::RegisterEvent("E", &a, rec("a"));
    KVEventDispatcher::DispatchEventImm("E", 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a1"}));
    seen.clear();
    // One call drops both registrations of a, which is why only b answers the next dispatch.
    KVEventDispatcher::RemoveEvent(&a);
    KVEventDispatcher::DispatchEventImm("E", 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"b2"}));
    KVEventDispatcher::DispatchEventImm("nobody");  // no listeners: nothing happens
}

TEST_F(BusTest, ChangesDuringAWalk) {
    Listener a, b, c;
    // a registers c's handler (runs in this walk), then removes b (skipped in this walk).
    KVEventDispatcher::RegisterEvent("E", &a, [&](const std::any&) {
        seen.push_back("a");
        // The handler has just pushed its own "a", so the size is 1 on the first run only, and the
        // registrations are changed once.
        if (seen.size() == 1) {
            KVEventDispatcher::RegisterEvent("E", &c, rec("c"));
            KVEventDispatcher::RemoveEvent(&b);
        }
    });
    KVEventDispatcher::RegisterEvent("E", &b, rec("b"));
    KVEventDispatcher::DispatchEventImm("E");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
}

TEST_F(BusTest, NestedImmediateCompletesFirstAndSurvivesUnlinking) {
    Listener a, b, c;
    KVEventDispatcher::RegisterEvent("E", &a, [&](const std::any& d) {
        seen.push_back("a");
        // The payload tells the two walks apart. The outer dispatch has none and enters the
        // branch; the nested one carries 7 and skips it, which keeps the handler from recursing
        // without end.
        if (!eventData<int>(d)) {
            b.valid = false;  // the nested walk unlinks b while the outer walk is inside a
            KVEventDispatcher::DispatchEventImm("E", 7);
            seen.push_back("a-done");
        }
    });
    KVEventDispatcher::RegisterEvent("E", &b, rec("b"));
    KVEventDispatcher::RegisterEvent("E", &c, rec("c"));
    KVEventDispatcher::DispatchEventImm("E");
    // The outer a starts, then the nested walk runs a, skips the invalid b and reaches c with 7.
    // Only then does a finish, and the outer walk moves on to c without a payload.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a", "c7", "a-done", "c"}));
}

TEST_F(BusTest, InvalidOrDestroyedListenerIsDropped) {
    Listener a;
    auto* gone = new Listener;
    KVEventDispatcher::RegisterEvent("E", &a, rec("a"));
    KVEventDispatcher::RegisterEvent("E", gone, rec("gone"));
    delete gone;  // never asked again: the bus holds no live reference to it
    a.valid = false;
    KVEventDispatcher::DispatchEventImm("E");
    // Being valid again does not bring the handler back: the first dispatch removed the
    // registration rather than skipping it once.
    a.valid = true;
    KVEventDispatcher::DispatchEventImm("E");
    EXPECT_TRUE(seen.empty());
}

TEST_F(BusTest, ThrowingHandlerIsLoggedAndOthersStillRun) {
    std::vector<std::string> errors;
    // Keeps error-level messages only, so the count below is not disturbed by other logging.
    engine::Log::setSink([&](engine::LogLevel l, const std::string& m) {
        if (l == engine::LogLevel::Error) errors.push_back(m);
    });
    Listener a, b;
    KVEventDispatcher::RegisterEvent("ITEM_CHANGE", &a,
                                     [](const std::any&) { throw std::runtime_error("bad"); });
    KVEventDispatcher::RegisterEvent("ITEM_CHANGE", &b, rec("b"));
    KVEventDispatcher::DispatchEventImm("ITEM_CHANGE");
    EXPECT_EQ(seen, (std::vector<std::string>{"b"}));
    // ASSERT rather than EXPECT, because the next line indexes errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad"), std::string::npos);
}

TEST_F(BusTest, QueuedIsFifoAndEventsQueuedDuringDrainWaitForNextFrame) {
    Listener a;
    KVEventDispatcher::RegisterEvent("Q", &a, [&](const std::any& d) {
        int v = eventValue<int>(d);
        seen.push_back("q" + std::to_string(v));
        // Queues 3 while the queue is being drained. The first Update still delivers just 1 and 2,
        // so a handler that queues its own event again cannot keep one frame busy forever.
        if (v == 1) KVEventDispatcher::DispatchEvent("Q", 3);
    });
    KVEventDispatcher::DispatchEvent("Q", 1);
    KVEventDispatcher::DispatchEvent("Q", 2);
    EXPECT_TRUE(seen.empty());
    KVEventDispatcher::Update();
    EXPECT_EQ(seen, (std::vector<std::string>{"q1", "q2"}));
    KVEventDispatcher::Update();
    EXPECT_EQ(seen, (std::vector<std::string>{"q1", "q2", "q3"}));
}

TEST_F(BusTest, ListenerInvalidatedBeforeTheDrainMissesQueuedEvent) {
    Listener a;
    KVEventDispatcher::RegisterEvent("Q", &a, rec("a"));
    KVEventDispatcher::DispatchEvent("Q");
    // The event is already queued here, so validity has to be checked at delivery and not when the
    // event is dispatched.
    a.valid = false;
    KVEventDispatcher::Update();
    EXPECT_TRUE(seen.empty());
}

TEST_F(BusTest, CommonHandlersLiveUntilRemoveCommonEvent) {
    KVEventDispatcher::RegisterCommonEvent("G", rec("g"));
    KVEventDispatcher::DispatchEventImm("G");
    KVEventDispatcher::RemoveCommonEvent();
    KVEventDispatcher::DispatchEventImm("G");
    EXPECT_EQ(seen, (std::vector<std::string>{"g"}));
}

// Listeners that come and go on an event that never fires leave nothing behind: the handlers of a
// removed listener go at once, those of a destroyed one at the next registration of that event.
TEST_F(BusTest, RemovedAndDestroyedListenersFreeTheirHandlersWithoutTheEventFiring) {
    // The use count of this token shows how many handlers are alive: one for token itself, one for
    // the copy inside holding, and one for each handler the bus stores.
    auto token = std::make_shared<int>(0);
    auto holding = [token](const std::any&) { (void)token; };
    Listener stays;
    KVEventDispatcher::RegisterEvent("NEVER", &stays, holding);
    for (int i = 0; i < 1000; ++i) {
        Listener removed;
        KVEventDispatcher::RegisterEvent("NEVER", &removed, holding);
        KVEventDispatcher::RegisterEvent("OTHER", &removed, holding);
        KVEventDispatcher::RemoveEvent(&removed);
        // Destroyed at the end of each pass without RemoveEvent, so the bus has to notice by
        // itself that the listener is gone.
        auto gone = std::make_unique<Listener>();
        KVEventDispatcher::RegisterEvent("NEVER", gone.get(), holding);
    }
    // The last destroyed listener's handler waits for the next registration.
    EXPECT_LE(token.use_count(), 4);
    // Dispatching also sweeps out the dead registration, which brings the count from 4 to 3.
    KVEventDispatcher::DispatchEventImm("NEVER", 2);
    EXPECT_EQ(token.use_count(), 3) << "only the staying listener's handler is left";
    Listener late;
    KVEventDispatcher::RegisterEvent("NEVER", &late, rec("late"));
    KVEventDispatcher::DispatchEventImm("NEVER", 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"late3"}));
}

TEST(EventNames, ValuesEqualNamesButTwo) {
    EXPECT_STREQ(BASE_MSG::SYS_RIGHT_MOUSE_UP, "SYS_MOUSE_UP");
    EXPECT_STREQ(BASE_MSG::ADV_NATIVE_BANNER, "ADV_CLOSE_NATIVE_BANNER");
    EXPECT_STREQ(BASE_MSG::ITEM_CHANGE, "ITEM_CHANGE");
    // The comparison is case-sensitive, so the mixed-case spelling is part of the event's value.
    EXPECT_STREQ(MSG::GAME_ShAKE_CAMERA, "GAME_ShAKE_CAMERA");
    EXPECT_STREQ(MSG::RES_LOAD_END, "RES_LOAD_END");  // MSG extends BASE_MSG
}

}  // namespace
