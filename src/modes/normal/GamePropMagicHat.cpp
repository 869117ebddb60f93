/*
 * Takes bullet damage for one hat and plays its opening. A bullet lowers hp, and the hat that
 * reaches zero asks its group to open; the group then calls doOpen on that hat and doHide on the
 * others.
 */
#include "modes/normal/GamePropMagicHat.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "framework/core/Timer.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/GamePropMagicHatGroup.h"
#include "modes/normal/NormalRun.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/GameFont.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"

// Hit points should change through here so that the number shown stays equal to hp.
void GamePropMagicHat::setHp(int value) {
    hp = value;
    if (GameFont* f = text.get()) f->setNum(hp);
}

void GamePropMagicHat::onTriggerEnter(engine::Collider& other) {
    GamePropMagicHatGroup* group = hatGroup.get();
    // Asked before hitObstacle, so a bullet meeting a closed group is left untouched.
    if (!group || !group->canHit()) return;
    if (engine::Layers::layerToName(other.object()->layer()) != "Bullet") return;
    GameBullet* b = other.object()->getComponent<GameBullet>();
    if (b) doHurt(b->hitObstacle(), object()->position(), b);
}

void GamePropMagicHat::doHurt(int hurtNum, const glm::vec3&, GameBullet* bullet) {
    // Each hit counts in full, down to zero: 3 points less a hit of 5 gives 0. Only the effects
    // below are throttled.
    setHp(std::max(hp - hurtNum, 0));
    if (RunUtil::throttle(lastPlayHitParticleTime, 0.1f)) {
        if (bullet) bullet->playDeadParticle();
        RunFeedback::playSound("10012");
    }
    if (RunUtil::throttle(lastPlayHitScaleTime, 0.1f)) {
        // A pulse cut short leaves the hat partly scaled, so the size goes back to 1 before the
        // next one starts.
        if (hurtScale_) hurtScale_->kill(false);
        if (engine::SceneObject* h = nodeHat.get()) {
            h->setLocalScale(glm::vec3(1));
            hurtScale_ = engine::SceneTweens::pulseScale(h, 1.05f, 0.05f);
        }
    }
    if (hp <= 0)
        if (GamePropMagicHatGroup* g = hatGroup.get()) g->tryOpenHat(hatIdx);
}

void GamePropMagicHat::doOpen(bool bReal, int addCoin) {
    if (bReal) {
        if (engine::SceneObject* p = NormalRun::findPlayerObject())
            if (GamePlayer* hero = p->getComponent<GamePlayer>())
                hero->addCoin(addCoin, object()->position());
    }
    if (hurtScale_) hurtScale_->kill(false);
    if (engine::SceneObject* h = nodeHat.get()) h->setLocalScale(glm::vec3(1));
    RunUtil::playAnim(nodeBaoXiangRoot.get(), "kai");
    if (engine::SceneObject* f = nodeFontRoot.get()) f->setActive(false);
    engine::WeakRef<engine::SceneObject> o(object());
    // Waits half a second so the opening can be seen; the weak reference covers a hat destroyed
    // meanwhile.
    Timer::callLater(
        0.5f,
        [o]() {
            if (o) o->setActive(false);
        },
        this);
}

void GamePropMagicHat::doHide() { object()->setActive(false); }
