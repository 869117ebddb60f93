/*
 * Checks that messages delivered from another thread or the main one wait for the next engine
 * step, then reach the receiver registered under that name pair in order of delivery.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/host/HostInterop.h"

using namespace engine;

TEST(HostInterop, RepliesReachTheNamedReceiverOnTheMainThreadNextFrame) {
    Engine::instance().reset();
    HostInterop::reset();
    std::vector<std::string> got;
    HostInterop::setReceiver("KVAndroidBridge", "hostToGame",
                             [&](const std::string& m) { got.push_back(m); });
    std::thread host([] { HostInterop::deliver("KVAndroidBridge", "hostToGame", "{\"cmd\":\"a\"}"); });
    // Joining before the next delivery fixes the order, so "a" is surely queued ahead of "b".
    host.join();
    // No receiver has this name, so the message is dropped without disturbing the others.
    HostInterop::deliver("Nobody", "hostToGame", "lost");
    HostInterop::deliver("KVAndroidBridge", "hostToGame", "{\"cmd\":\"b\"}");
    EXPECT_TRUE(got.empty());
    Engine::instance().step(1.0 / 60);
    EXPECT_EQ(got, (std::vector<std::string>{"{\"cmd\":\"a\"}", "{\"cmd\":\"b\"}"}));
    // The desktop stand-in has no host classes.
    EXPECT_FALSE(HostInterop::current().hasClass("com.korvane.common.KVHostBridge"));
    EXPECT_FALSE(
        HostInterop::current().callStatic("com.korvane.common.KVHostBridge", "receiveFromGame", {"x"}));
    HostInterop::reset();
    Engine::instance().reset();
}
