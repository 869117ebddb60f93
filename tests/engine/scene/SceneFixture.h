/*
 * Resets the shared world before and after each test, and lets tests advance the engine singleton
 * frame by frame, 1/60 s at a time by default.
 */
#pragma once
// Fresh engine and scene for each test.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "support/World.h"

class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        resetWorld();
    }
    void TearDown() override {
        resetWorld();
    }
    void step(int frames = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) engine::Engine::instance().step(dt);
    }
    engine::Scene& scene() { return engine::Scene::instance(); }
};
