/*
 * Turns an asset key into a template and a template into a scene object. A load is answered by the
 * source function if one is set, else by the loader, else by the download queue, and each path
 * ends in the same owner check before the callback runs. loadAndCreate chains the load and the
 * instantiation. Source and loader sit in one function-local static, so setting them affects later
 * loads.
 */
#include "modes/shared/RunAssets.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefab/Prefab.h"
#include "engine/res/TemplateAsset.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/assets/mgrDownload.h"

namespace {
struct State {
    RunAssets::Source source;
    RunAssets::Loader loader;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void RunAssets::setSource(Source source) { state().source = std::move(source); }
void RunAssets::setLoader(Loader loader) { state().loader = std::move(loader); }

RunAssets::TemplatePtr RunAssets::fromBuilder(
    std::string key, std::function<engine::SceneObject*(engine::SceneObject*)> build) {
    auto t = std::make_shared<RunTemplate>();
    t->key = std::move(key);
    t->build = std::move(build);
    return t;
}

void RunAssets::loadTemplate(const std::string& key, int priority, const engine::Object* owner, Loaded done) {
    std::weak_ptr<char> alive = owner ? owner->aliveToken() : std::weak_ptr<char>();
    bool owned = owner != nullptr;
    // An owner counts as gone when its token has expired or reads zero; the callback is then
    // dropped. Without an owner nothing is checked and the answer goes out.
    auto deliver = [alive, owned, done](TemplatePtr t) {
        if (owned) {
            auto a = alive.lock();
            if (!a || !*a) return;
        }
        if (done) done(std::move(t));
    };
    if (key.empty()) {
        engine::Engine::instance().post([deliver]() { deliver(nullptr); });
        return;
    }
    if (state().source) {
        TemplatePtr t = state().source(key);
        // The source is asked right away but its answer is posted, so on this path the callback
        // does not run before loadTemplate returns.
        engine::Engine::instance().post([deliver, t]() { deliver(t); });
        return;
    }
    auto arrived = [deliver, key](std::shared_ptr<const engine::TemplateAsset> asset) {
        if (!asset) {
            deliver(nullptr);
            return;
        }
        auto t = std::make_shared<RunTemplate>();
        t->key = key;
        t->asset = std::move(asset);
        deliver(t);
    };
    if (state().loader) {
        state().loader(key, priority, arrived);
        return;
    }
    // The game's download queue, by priority.
    mgrDownload::loadRes<engine::TemplateAsset>(
        key, [arrived](std::shared_ptr<engine::TemplateAsset> a) { arrived(a); }, priority, owner);
}

engine::SceneObject* RunAssets::instantiate(const TemplatePtr& tpl, engine::SceneObject* parent) {
    if (!tpl) return nullptr;
    // A builder wins over an asset when a template carries both.
    if (tpl->build) return tpl->build(parent);
    if (tpl->asset) {
        return engine::Prefab::instantiateAsset(*tpl->asset, parent);
    }
    engine::Log::warn(engine::str("RunAssets: cannot instantiate ", tpl->key));
    return nullptr;
}

void RunAssets::loadAndCreate(const std::string& key, int priority, const engine::Object* owner,
                              std::function<engine::SceneObject*()> parent,
                              std::function<void(engine::SceneObject*)> done) {
    loadTemplate(key, priority, owner, [parent, done](TemplatePtr t) {
        // No parent function: top level; a parent function answering null: the owner's place is gone.
        engine::SceneObject* p = parent ? parent() : nullptr;
        // After a failed load or with a vanished parent obj stays null, and done still hears about
        // it.
        engine::SceneObject* obj = (t && (!parent || p)) ? instantiate(t, p) : nullptr;
        if (done) done(obj);
    });
}
