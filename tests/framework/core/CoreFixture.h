#pragma once
// The whole world reset around each test (resetWorld); resetAll() resets the engine and the framework core
// alone, for a test that starts over within itself.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/core/TimerList.h"
#include "support/World.h"

struct CoreFixture : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60.0;
    void SetUp() override { resetWorld(); }
    void TearDown() override { resetWorld(); }
    static void resetAll() {
        engine::Engine::instance().reset();
        TimerList::inst().reset();
        KVEventDispatcher::dispatcher().reset();
        Pool::Inst().reset();
    }
    static void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine::Engine::instance().step(dt);
    }
};
