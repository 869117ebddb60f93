/*
 * Turns trigger contacts into progress on the captive's bar and opens the way choice once she is
 * freed. Projectiles call doHurt directly, while skill nodes go through PropHurtBox::dealByKind,
 * whose callback checks again that she still exists and is not yet freed.
 */
#include "modes/challenge/GamePropWomenChallenge.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Timer.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"

void GamePropWomenChallenge::onTriggerEnter(engine::Collider& other) {
    if (hp() <= 0) return;
    engine::SceneObject* o = other.object();
    std::string layer = engine::Layers::layerToName(o->layer());
    // Read at contact and captured below, so a skill hit that lands later still uses the place
    // where she stood at contact.
    glm::vec3 p = object()->position();
    if (layer == "Bullet") {
        if (auto* b = o->getComponent<GameBulletChallenge>()) doHurt(b->hitObstacle(), p, b);
    } else if (layer == "PropNode") {
        auto* node = o->getComponent<GamePropNodeChallenge>();
        if (!node) return;
        engine::WeakRef<GamePropWomenChallenge> self(this);
        // Kind 5 (and any other) leaves her alone; hits landing after she is freed change nothing.
        if (node->propId == 5) return;
        PropHurtBox::dealByKind(
            node->propId, node->getHurtNum(), this,
            [self, p](int h) {
                GamePropWomenChallenge* w = self.get();
                if (w && w->hp() > 0) w->doHurt(h, p, nullptr);
            },
            o);
    }
}

// Sets the scale outright instead of multiplying the one the model came with.
void GamePropWomenChallenge::onModelMade(engine::SceneObject* model) { model->setLocalScale(glm::vec3(2)); }

// The effects play at once and the rest waits 0.5 s. The weak reference covers her being removed
// in between, in which case no dialog opens.
void GamePropWomenChallenge::onFreed(const glm::vec3& p) {
    playFreedEffects(p);
    engine::WeakRef<GamePropWomenChallenge> self(this);
    Timer::callLater(
        0.5f,
        [self]() {
            GamePropWomenChallenge* w = self.get();
            if (!w) return;
            mgrChallengeGame::openWayChoice();
            w->object()->setActive(false);
        },
        this);
}
