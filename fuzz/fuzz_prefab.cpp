// The template reader: any JSON template instantiates (skipping what is bad) or is refused, and the
// copy steps and goes away cleanly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefab/ComponentRegistry.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    engine::registerEngineComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto tmpl = engine::Prefab::Json::parse(data, data + size, nullptr, false);
    if (tmpl.is_discarded()) return 0;
    std::vector<std::string> problems;
    if (auto* obj = engine::Prefab::instantiate(tmpl, nullptr, &problems)) {
        engine::Engine::instance().step(1.0 / 60);
        engine::Prefab::clone(*obj);
        engine::Engine::instance().step(1.0 / 60);
    }
    engine::Scene::instance().reset();
    engine::Engine::instance().reset();
    return 0;
}
