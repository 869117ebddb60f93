/*
 * Loads a particle template under a named holder object and plays it, optionally for a limited
 * time. create makes the holder first, so it exists while the load is pending; play does nothing
 * until the load has finished, which onLoad reports. The holder and the particle systems are weak
 * references, so each use tests them first.
 */
#include "ui/common/GEffect.h"

#include "engine/prefab/Prefab.h"
#include "engine/res/TemplateAsset.h"
#include "engine/scene/Scene.h"
#include "framework/assets/ResLoader.h"
#include "framework/core/Timer.h"

std::shared_ptr<GEffect> GEffect::create(const std::string& url, OnLoad onLoad) {
    auto e = std::make_shared<GEffect>(url);
    e->load(url, std::move(onLoad));
    return e;
}

GEffect::GEffect(const std::string& url) {
    // The part after the last slash names the holder: "fx/coin" gives "coin". Without a slash,
    // npos + 1 wraps to 0 and the whole string is used.
    std::string name = url.substr(url.find_last_of('/') + 1);
    holder.reset(engine::Scene::instance().createObject(name));
}

GEffect::~GEffect() = default;

void GEffect::load(const std::string& url, OnLoad onLoad) {
    if (url.empty()) return;
    // Needs a shared_ptr owner, otherwise shared_from_this throws.
    auto self = shared_from_this();
    ResLoader::loadRes<engine::TemplateAsset>(
        url, [self, onLoad](std::shared_ptr<engine::TemplateAsset> tmpl) {
            // The effect may have been disposed, or filled by another load, while this one waited;
            // onLoad is not called then.
            if (!tmpl || self->isDisposed || self->loaded || !self->holder) return;
            engine::SceneObject* copy = engine::Prefab::instantiateAsset(*tmpl, self->holder.get());
            if (!copy) return;
            self->loaded = true;
            for (auto* p : copy->getComponentsInChildren<engine::ParticleSystem>(true))
                self->ps.emplace_back(p);
            if (onLoad) onLoad(*self);
        });
}

void GEffect::play(float time) {
    if (!loaded) return;
    for (auto& p : ps) {
        if (p) p->play();
    }
    // The timer holds only the holder: the effect object may be gone by then.
    if (time > 0 && holder) {
        engine::WeakRef<engine::SceneObject> h = holder;
        Timer::callLater(
            time,
            [h] {
                if (auto* o = h.get()) o->destroyImmediate();
            },
            holder.get());
    }
}

void GEffect::stop() {
    for (auto& p : ps) {
        if (p) p->stop();
    }
}

void GEffect::setOrderInLayer(int value) {
    // The renderer sorts UI effects by their layer; particle systems carry no separate order here.
    (void)value;
}

void GEffect::dispose() {
    isDisposed = true;
    if (auto* h = holder.get()) h->destroyImmediate();
    holder.reset();
    ps.clear();
}
