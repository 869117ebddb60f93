/*
 * Runs a ghost that loses hit points to bullets and strikes the hero on contact while it has some
 * left. Its model loads after start, and animations go through playPersonAni, which also hides the
 * ghost some time after its death animation begins. A strike sets bEnd_, after which further
 * contacts are ignored.
 */
#include "modes/normal/GamePropWaiter.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/GameFont.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"

using engine::SceneObject;

void GamePropWaiter::start() {
    setHp(initHp);
    engine::WeakRef<GamePropWaiter> self(this);
    RunAssets::loadAndCreate(
        kModel, 0, this, [self]() { return self ? self->personRoot.get() : nullptr; },
        [self](SceneObject* model) {
            // The ghost may be gone by the time the model arrives, so it is looked up again here.
            GamePropWaiter* w = self.get();
            if (!w || !model) return;
            w->person_.reset(model);
            w->playPersonAni("idle", 0.1f);
        });
}

void GamePropWaiter::setHp(int value) {
    hp_ = value;
    if (GameFont* f = text.get()) f->setNum(hp_);
}

void GamePropWaiter::onTriggerEnter(engine::Collider& other) {
    if (bEnd_) return;
    SceneObject* o = other.object();
    std::string layer = engine::Layers::layerToName(o->layer());
    if (layer == "Bullet") {
        if (GameBullet* b = o->getComponent<GameBullet>()) doHurt(b->hitObstacle(), object()->position(), b);
    } else if (layer == "Player" && hp_ > 0) {
        GamePlayer* hero = o->getComponent<GamePlayer>();
        if (!hero) return;
        // Set before the hero is told, so the strike cannot happen twice.
        bEnd_ = true;
        hero->doBeHit();
        playPersonAni("atk", 0);
    }
}

void GamePropWaiter::doHurt(int hurtNum, const glm::vec3& pos, GameBullet* bullet) {
    // The old value marks the one hit that kills: going from 2 to 0 plays the death, while a later
    // hit from 0 to 0 does not.
    int old = hp_;
    setHp(std::max(hp_ - hurtNum, 0));
    if (bullet && RunUtil::throttle(lastPlayHitParticleTime_, 0.1f)) {
        bullet->playDeadParticle();
        RunFeedback::playSound("10012");
        const db::bullet_db* row = db::get_bullet_db(mgrGame::bulletId);
        // A bullet without its own row borrows the flash of row 1; with neither, no flash is
        // loaded.
        if (!row) row = db::get_bullet_db(1);
        if (row) {
            // Worked out now, 1.5 above pos, so the callback does not need the ghost.
            glm::vec3 at = pos + glm::vec3(0, 1.5f, 0);
            engine::WeakRef<GamePropWaiter> self(this);
            // Placed beside the ghost and not under it, so hiding the ghost leaves the flash
            // visible.
            RunAssets::loadAndCreate(
                row->hitEffPrefab, 0, this, [self]() { return self ? self->object()->parent() : nullptr; },
                [at](SceneObject* eff) {
                    if (!eff) return;
                    eff->setPosition(at);
                    // The hit flash goes with its effect's own end.
                    engine::WeakRef<SceneObject> e(eff);
                    Timer::callLater(0.5f, [e]() {
                        if (e) e->destroy();
                    });
                });
        }
    }
    if (old > 0 && hp_ <= 0) {
        if (SceneObject* b = nodeBlood.get()) b->setActive(false);
        playPersonAni("die", 0.1f);
        RunFeedback::playSound("10041");
    }
}

void GamePropWaiter::playPersonAni(const std::string& aniName, float fade) {
    SceneObject* model = person_.get();
    // Does nothing until the load begun in start has set person_.
    if (!model) return;
    RunUtil::playAnim(model, aniName, fade);
    if (aniName == "die") {
        engine::WeakRef<SceneObject> o(object());
        Timer::callLater(
            3.5f,
            [o]() {
                if (o) o->setActive(false);
            },
            this);
    }
}
