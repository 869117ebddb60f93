#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

bool Component::isActiveAndEnabled() const {
    return enabled_ && isAlive() && object_ && object_->activeInHierarchy();
}

void Component::destroy() { Scene::instance().destroyLater(this); }

}  // namespace engine
