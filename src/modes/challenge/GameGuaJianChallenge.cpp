/*
 * Starts the pendant's endless-looking turn as a tween, switches its listed light effects on or
 * off, and empties its background holder.
 */
#include "modes/challenge/GameGuaJianChallenge.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"

void GameGuaJianChallenge::start() { engine::SceneTweens::spin(object(), glm::vec3(0, 0, 1), 5); }

void GameGuaJianChallenge::showLightEff() {
    for (auto& e : lightEffList)
        if (engine::SceneObject* o = e.get()) o->setActive(true);
}

void GameGuaJianChallenge::hideLightEff() {
    for (auto& e : lightEffList)
        if (engine::SceneObject* o = e.get()) o->setActive(false);
}

void GameGuaJianChallenge::cleanBgEff() {
    engine::SceneObject* root = bgEffRoot.get();
    if (!root) return;
    // Each child is detached before it is destroyed, so the count falls on every pass and the loop
    // ends.
    while (root->childCount() > 0) {
        engine::SceneObject* c = root->child(0);
        c->setParent(nullptr, true);
        c->setActive(false);
        c->destroyImmediate();
    }
}
