#pragma once
// Fresh engine and scene for each test.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"

class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::instance().reset();
        engine::Scene::instance().reset();
    }
    void TearDown() override {
        engine::Scene::instance().reset();
        engine::Engine::instance().reset();
    }
    void step(int frames = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) engine::Engine::instance().step(dt);
    }
    engine::Scene& scene() { return engine::Scene::instance(); }
};
