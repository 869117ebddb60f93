/*
 * Switches a component on or off, tracks which per-frame hooks are empty and queues its
 * destruction, telling the owning object when its live state changes.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    sceneChanged();
    if (object_) object_->liveChanged();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && isAlive() && object_ && object_->activeInHierarchy();
}

void Component::noteEmpty(unsigned char hook) {
    emptyHooks_ |= hook;
    // Two empty hooks are not enough: 1 | 2 is 3, and only adding 4 reaches 7.
    if (emptyHooks_ == kNoHooks && object_) object_->liveChanged();
}

void Component::destroy() { Scene::instance().destroyLater(this); }

}  // namespace engine
