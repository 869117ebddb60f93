#pragma once
// The challenge state fixture with a scene: the run's components registered, the run's layers, and
// templates served from `templates` (fixture JSON by asset key; `source` answers first when set).
#include <functional>
#include <map>
#include <string>

#include "ChallengeFixture.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "modes/challenge/ChallengeComponents.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/SharedComponents.h"

struct ChallengeSceneFixture : ChallengeFixture {
    std::map<std::string, Json> templates;
    std::function<RunAssets::TemplatePtr(const std::string&)> source;

    void SetUp() override {
        ChallengeFixture::SetUp();
        engine::Scene::instance().reset();
        engine::registerEngineComponents();
        registerSharedComponents();
        registerChallengeComponents();
        for (const char* l : {"Player", "Bullet", "Prop", "PropNode", "SeparateWall", "StopForwardWall",
                              "challengePassWall"})
            engine::Layers::getOrAdd(l);
        RunAssets::setSource([this](const std::string& key) -> RunAssets::TemplatePtr {
            if (source)
                if (RunAssets::TemplatePtr t = source(key)) return t;
            auto it = templates.find(key);
            if (it == templates.end()) return nullptr;
            Json j = it->second;
            return RunAssets::fromBuilder(key, [j](engine::SceneObject* p) { return engine::Prefab::instantiate(j, p); });
        });
    }
    void TearDown() override {
        RunAssets::setSource(nullptr);
        engine::Scene::instance().reset();
        engine::Layers::reset();
        ChallengeFixture::TearDown();
    }
};
