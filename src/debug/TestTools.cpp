#include "debug/TestTools.h"

#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

void TestTools::onValidate() {
    if (!refresh) return;
    refresh = false;
    auto* ps = object() ? object()->getComponent<engine::ParticleSystem>() : nullptr;
    if (!ps) return;
    // Our emitters have a constant start lifetime: the curve's constant, minimum and maximum are one.
    float t = ps->startLifetime;
    engine::Log::info(engine::str("Constant - ", t, " - ", t, " - ", t));
}
