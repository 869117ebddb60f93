#pragma once
// Template loads of a run's scene objects: load by asset key with a priority, then
// instantiate. Callbacks are dropped when their owner is gone. Tests serve templates built in code.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class TemplateAsset;
}  // namespace engine

// A loaded template: a template asset, or (tests) a function that builds the object.
struct RunTemplate {
    std::string key;
    std::shared_ptr<const engine::TemplateAsset> asset;
    std::function<engine::SceneObject*(engine::SceneObject* parent)> build;
};

class RunAssets {
  public:
    using TemplatePtr = std::shared_ptr<const RunTemplate>;
    using Loaded = std::function<void(TemplatePtr)>;
    // Answers a key with a template, or null when it names none.
    using Source = std::function<TemplatePtr(const std::string& key)>;
    // Loads a key asynchronously and answers done (on the main thread) with the asset or null.
    using Loader =
        std::function<void(const std::string& key, int priority,
                           std::function<void(std::shared_ptr<const engine::TemplateAsset>)> done)>;

    // Calls done with the template (null when the key names none) once it has loaded, unless owner died.
    // Answers arrive at the next frame, never inside the call.
    static void loadTemplate(const std::string& key, int priority, const engine::Object* owner, Loaded done);
    // A new copy of the template under parent (top level when null); null for a null template.
    static engine::SceneObject* instantiate(const TemplatePtr& tpl, engine::SceneObject* parent);
    // Load then instantiate under parent() (asked when the load arrives; null parent skips the copy);
    // done gets the copy, or null when nothing was made.
    static void loadAndCreate(const std::string& key, int priority, const engine::Object* owner,
                              std::function<engine::SceneObject*()> parent,
                              std::function<void(engine::SceneObject*)> done);

    // Serves templates from a function instead of the loader (tests); null restores the loader.
    static void setSource(Source source);
    // The game's asset loader and template instantiation.
    static void setLoader(Loader loader);
    static TemplatePtr fromBuilder(std::string key,
                                   std::function<engine::SceneObject*(engine::SceneObject*)> build);
};
