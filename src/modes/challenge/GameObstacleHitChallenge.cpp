#include "modes/challenge/GameObstacleHitChallenge.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "modes/challenge/ChallengeStage.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"

using engine::SceneObject;

void GameObstacleHitChallenge::start() {
    const auto* row = db::get_challenge_stage_db(ChallengeStage::currentId());
    if (row) initHp += row->hitInitAddScore;
    hp_ = std::max(initHp, 0);
    oriHp = hp_;
    if (bedNum <= 0) bedNum = 1;
    // More base pieces are copies of the first, each turned a little further.
    if (!bedItems.empty() && bedItems[0].get()) {
        SceneObject* first = bedItems[0].get();
        for (int k = 2; k <= bedNum && static_cast<int>(bedItems.size()) < bedNum; ++k) {
            SceneObject* copy = RunUtil::cloneObject(first, first->parent());
            if (!copy) break;
            copy->setLocalEulerAngles(first->localEulerAngles() + glm::vec3(0, -5.0f * (k - 1), 0));
            bedItems.emplace_back(copy);
        }
    }
    refreshItem();
    if (row && !row->hitDeadDropCoin.empty()) {
        int lo = row->hitDeadDropCoin[0];
        int hi = row->hitDeadDropCoin.size() > 1 ? row->hitDeadDropCoin[1] : lo;
        deadAddCoin = hi > lo ? static_cast<int>(engine::Engine::instance().random().rangeInt(lo, hi - 1)) : lo;
    }
    KVEventDispatcher::RegisterEvent(MSG::GAME_OVER_CHALLENGE, this, [](const std::any&) {});
    if (SceneObject* hero = engine::Scene::instance().find("player"))
        playerRef = engine::WeakRef<GamePlayerChallenge>(hero->getComponent<GamePlayerChallenge>());
    refreshText();
    // Its look comes with the segment: it is in place now.
    posZ = object()->position().z;
    bLoaded = true;
}

void GameObstacleHitChallenge::testUpdate(bool bVisible) {
    if (hp() > 0 && bLoaded) object()->setActive(bVisible);
}

void GameObstacleHitChallenge::onDestroy() { KVEventDispatcher::RemoveEvent(this); }

void GameObstacleHitChallenge::onTriggerEnter(engine::Collider& other) {
    if (hp() == 0 || mgrChallengeGame::bPause) return;
    SceneObject* o = other.object();
    glm::vec3 p = object()->position();
    std::string layer = engine::Layers::layerToName(o->layer());
    if (layer == "Player") {
        if (auto* hero = o->getComponent<GamePlayerChallenge>()) {
            if (hero->hpNum > hp()) {
                hero->addHpNum(-hp());
                doHurt(hp(), p, nullptr);
            } else {
                hero->doColliderObstacle(this);
            }
        }
    } else if (layer == "Bullet") {
        auto* bullet = o->getComponent<GameBulletChallenge>();
        if (!bullet) return;
        int power = bullet->power;
        // Orbs fly through what they hit.
        if (bullet->bulletId != 6) bullet->doColliderObstacle();
        doHurt(power, p, bullet);
        bullet->bHuanFuDivideShoot = false;
        bullet->bLingDangPopShoot = false;
    }
}

void GameObstacleHitChallenge::doHurt(int hurtNum, const glm::vec3& p, GameBulletChallenge* bullet) {
    if (hp() < 1) return;
    int damage = static_cast<int>(std::floor(followerHurtRatio * static_cast<float>(hurtNum)));
    setHp(hp() - damage);
    if (RunUtil::throttle(lastPlayHitParticleTime, 0.1f)) {
        playHitPulse();
        if (bullet) {
            bullet->playDeadParticle();
            RunFeedback::playSound("10012");
        }
    }
    if (hp() < 1) die(p);
}

void GameObstacleHitChallenge::die(const glm::vec3&) {
    engine::WeakRef<SceneObject> self(object());
    Timer::callLater(0.1f, [self]() {
        if (SceneObject* o = self.get()) o->setActive(false);
    }, object());
    glm::vec3 at = object()->position();
    if (GamePlayerChallenge* hero = playerRef.get()) {
        hero->addCoin(deadAddCoin, at);
        hero->addHpNum(mgrChallengeGame::recoverHp);
    }
    mgrChallengeGame::addRoleLevelPoint(deadLevelPoint, nullptr, false);
    RunFeedback::playSound("10010");
    KVEventDispatcher::DispatchEventImm(MSG_OBSTACLE_ITEM_DEAD_CHALLENGE, this);
    if (bBigBoss) KVEventDispatcher::DispatchEvent(MSG::GAME_PASS_BIG_STAGE_CHALLENGE);
}
