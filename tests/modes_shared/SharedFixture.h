/*
 * Gives the tests a world they drive by hand: SetUp clears it, registers the components and
 * installs a template source, and time then moves only when a test steps frames. Asset keys are
 * answered from a map that each test fills, and an unlisted key gives null. A derived fixture has
 * to call this SetUp before it creates objects, since the reset comes first.
 */
#pragma once
// A fresh engine, scene, bus, timers, tweens and pool for each test of the shared run pieces, with
// templates built in the test and served by key. No stage and no configuration tables.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/core/TimerList.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/SharedComponents.h"
#include "support/World.h"

using Json = nlohmann::ordered_json;

class SharedFixture : public ::testing::Test {
  protected:
    std::map<std::string, Json> templates;

    void SetUp() override {
        resetWorld();
        // A fixed seed makes random choices repeat from run to run.
        engine::Engine::instance().random().setSeed(7);
        engine::registerEngineComponents();
        registerSharedComponents();
        RunAssets::setSource([this](const std::string& key) -> RunAssets::TemplatePtr {
            auto it = templates.find(key);
            if (it == templates.end()) return nullptr;
            // The builder keeps its own copy, so a template already handed out does not depend on
            // the map.
            Json j = it->second;
            return RunAssets::fromBuilder(
                key, [j](engine::SceneObject* parent) { return engine::Prefab::instantiate(j, parent); });
        });
    }

    void TearDown() override { resetWorld(); }

    void step(int frames = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) engine::Engine::instance().step(dt);
    }
    // Rounds to the nearest whole frame: 0.25 s is 15 frames and 1.4 s is 84.
    void runFor(double seconds) { step(static_cast<int>(seconds * 60 + 0.5)); }
    static engine::SceneObject* make(const std::string& name, engine::SceneObject* parent = nullptr) {
        return parent ? parent->createChild(name) : engine::Scene::instance().createObject(name);
    }
    static engine::SceneObject* load(const Json& j, engine::SceneObject* parent = nullptr) {
        return engine::Prefab::instantiate(j, parent);
    }
};
