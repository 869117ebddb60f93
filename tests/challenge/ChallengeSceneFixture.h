/*
 * Prepares an empty scene for each test and routes template loading and sound playing into members
 * the test controls. SetUp resets the scene and registers components and layers before the hooks
 * go in. The hooks hold a pointer to the fixture, so TearDown removes them before the scene and
 * the base state are taken down.
 */
#pragma once
// The challenge state fixture with a scene: the engine's, shared and challenge components registered,
// the run's layers, templates served from `source` (when set) or `templates` by key, and the sounds asked
// for recorded.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ChallengeFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "modes/challenge/ChallengeComponents.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/SharedComponents.h"

struct ChallengeSceneFixture : ChallengeFixture {
    std::map<std::string, Json> templates;
    std::vector<std::string> sounds;
    // Answers a key before `templates` when set.
    std::function<RunAssets::TemplatePtr(const std::string&)> source;

    void SetUp() override {
        ChallengeFixture::SetUp();
        engine::Scene::instance().reset();
        engine::registerEngineComponents();
        registerSharedComponents();
        registerChallengeComponents();
        for (const char* l :
             {"Player", "Bullet", "Prop", "PropNode", "SeparateWall", "StopForwardWall", "challengePassWall"})
            engine::Layers::getOrAdd(l);
        RunAssets::setSource([this](const std::string& key) -> RunAssets::TemplatePtr {
            // A null answer from source is no failure: the lookup goes on to templates, and a key
            // found in neither gives null.
            if (source)
                if (RunAssets::TemplatePtr t = source(key)) return t;
            auto it = templates.find(key);
            if (it == templates.end()) return nullptr;
            // The builder keeps its own copy, so changing templates later does not affect a
            // template already handed out.
            Json j = it->second;
            return RunAssets::fromBuilder(
                key, [j](engine::SceneObject* p) { return engine::Prefab::instantiate(j, p); });
        });
        RunFeedback::Handlers h;
        h.playSound = [this](const std::string& id) { sounds.push_back(id); };
        RunFeedback::setHandlers(h);
    }
    void TearDown() override {
        RunFeedback::setHandlers({});
        RunAssets::setSource(nullptr);
        engine::Scene::instance().reset();
        engine::Layers::reset();
        ChallengeFixture::TearDown();
    }
    // Rounds to the nearest frame: 1.99 s is 119.4 frames, so 119 are run.
    void runFor(double seconds) { step(static_cast<int>(seconds * 60 + 0.5)); }
    int soundCount(const std::string& id) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), id));
    }
};
