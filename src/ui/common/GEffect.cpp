#include "ui/common/GEffect.h"

#include "engine/scene/Scene.h"
#include "framework/core/Timer.h"

GEffect::GEffect(const std::string& url, OnLoad onLoad) {
    std::string name = url.substr(url.find_last_of('/') + 1);
    holder.reset(engine::Scene::instance().createObject(name));
    load(url, std::move(onLoad));
}

GEffect::~GEffect() = default;

void GEffect::load(const std::string& url, OnLoad onLoad) {
    if (url.empty()) return;
    // PENDING(res): ResLoader::loadRes of the effect template; on arrival (unless disposed or loaded)
    // instantiate it under the holder, collect its particle systems and call onLoad.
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
