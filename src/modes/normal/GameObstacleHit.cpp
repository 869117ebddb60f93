#include "modes/normal/GameObstacleHit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/GamePropNode.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/GameFeijian.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"

using engine::SceneObject;

int GameObstacleHit::coinsFor(int hp) {
    float v = static_cast<float>(hp) * 0.01f;
    int c = static_cast<int>(std::nearbyint(v));  // the default rounding mode: halves to even
    return std::max(c, 1);
}

void GameObstacleHit::start() {
    int rows = 0;
    if (auto* map = db::get_hit_item_db_map()) rows = static_cast<int>(map->size());
    int k = std::clamp(topItemId, 1, std::max(rows, 1));
    if (auto* row = db::get_hit_item_db(k)) {
        engine::WeakRef<GameObstacleHit> self(this);
        RunAssets::loadAndCreate(
            row->prefab, 0, this, [self]() { return self ? self->topItem.get() : nullptr; },
            [self](SceneObject*) {
                GameObstacleHit* h = self.get();
                if (!h) return;
                h->posZ = h->object()->position().z;
                h->bLoaded = true;
                KVEventDispatcher::DispatchEvent(MSG::MSG_OBSTACLEHIT_LOADED,
                                                 engine::WeakRef<GameObstacleHit>(h));
            });
    }
    if (bedNum <= 0) bedNum = 1;
    if (!bedItems.empty()) {
        SceneObject* first = bedItems[0].get();
        for (int i = 1; first && i < bedNum; ++i) {
            SceneObject* copy = RunUtil::cloneObject(first, first->parent());
            if (!copy) break;
            copy->setLocalEulerAngles(glm::vec3(0, -5.0f * i, 0));
            bedItems.emplace_back(copy);
        }
    }
    if (auto* stage = db::get_stage_db(mgrGame::curStageId)) initHp += stage->hitInitAddScore;
    hp_ = initHp;
    oriHp_ = initHp;
    refreshItem();
    deadAddCoin = coinsFor(initHp);
    particleDeadUps = {"Assets/Artist/effect/prefab/fx_word_fycg.prefab"};
    KVEventDispatcher::RegisterEvent(MSG::MSG_LOOP_STAGE_PROP_RESET, this,
                                     [this](const std::any&) { onLoopReset(); });
    KVEventDispatcher::RegisterEvent(MSG::GAME_OVER, this,
                                     [this](const std::any&) { object()->setActive(false); });
    if (SceneObject* p = NormalRun::findPlayerObject()) playerRef.reset(p->getComponent<GamePlayer>());
    refreshText();
}

void GameObstacleHit::onDestroy() {
    KVEventDispatcher::RemoveEvent(this);
    for (auto& [path, objs] : effectDictList) {
        for (auto it = objs.rbegin(); it != objs.rend(); ++it)
            if (SceneObject* o = it->get()) EffectPool::putBack(0, path, o);
    }
    effectDictList.clear();
}

void GameObstacleHit::testUpdate(bool bVisible) {
    if (hp_ > 0 && bLoaded) object()->setActive(bVisible);
}

void GameObstacleHit::onTriggerEnter(engine::Collider& other) {
    if (hp_ <= 0) return;
    SceneObject* o = other.object();
    std::string layer = engine::Layers::layerToName(o->layer());
    glm::vec3 p = object()->position();
    if (layer == "Player") {
        if (GamePlayer* hero = o->getComponent<GamePlayer>()) {
            hero->doColliderObstacle();
            if (hero->bFlying) {
                setHp(0);
                hideSoon();
                hero->addPower(deadAddPower, p);
                hero->addCoin(deadAddCoin, p);
            }
        }
        if (o->getComponent<GameFeijian>()) doHurt(10000, p, nullptr);
    } else if (layer == "Bullet") {
        if (GameBullet* b = o->getComponent<GameBullet>()) doHurt(b->hitObstacle(), p, b);
    } else if (layer == "PropNode") {
        GamePropNode* node = o->getComponent<GamePropNode>();
        if (!node) return;
        engine::WeakRef<GameObstacleHit> self(this);
        PropHurtBox::dealByKind(node->propId, node->getHurtNum(), this, [self, p](int h) {
            if (GameObstacleHit* s = self.get()) s->doHurt(h, p, nullptr);
        });
    }
}

void GameObstacleHit::hideSoon() {
    auto seq = engine::Tweens::sequence();
    seq->setTarget(object());
    seq->appendInterval(0.1f);
    engine::WeakRef<SceneObject> o(object());
    seq->appendCallback([o]() {
        if (o) o->setActive(false);
    });
}

void GameObstacleHit::payHero() {
    GamePlayer* hero = playerRef.get();
    if (!hero) return;
    glm::vec3 p = object()->position();
    hero->addCoin(deadAddCoin, p);
    hero->addPower(deadAddPower, p);
}

void GameObstacleHit::showEffect(const std::string& path, const glm::vec3& pos, float scale, float seconds) {
    if (path.empty()) return;
    engine::WeakRef<GameObstacleHit> self(this);
    auto place = [self, path, pos, scale, seconds](SceneObject* eff) {
        GameObstacleHit* h = self.get();
        if (!h || !eff) return;
        eff->setParent(h->object()->parent(), false);
        eff->setActive(true);
        eff->setPosition(pos);
        if (scale > 0) eff->setLocalScale(glm::vec3(scale));
        h->addPoolBackEffect(seconds, path, eff);
    };
    EffectPool::take(
        path, this, [self]() { return self ? self->object()->parent() : nullptr; }, place);
}

void GameObstacleHit::doHurt(int hurt, const glm::vec3& p, GameBullet* bullet) {
    if (hp_ <= 0) return;
    setHp(hp_ - hurt);
    if (RunUtil::throttle(lastPlayHitParticleTime, 0.1f)) {
        GamePlayer* hero = playerRef.get();
        const db::bullet_db* row = db::get_bullet_db(hero && hero->bSuperGun ? 4 : mgrGame::bulletId);
        // The super gun's row or a saved id may have no row: the first bullet's effect stands in.
        if (!row) row = db::get_bullet_db(1);
        if (row) showEffect(row->hitEffPrefab, p + glm::vec3(0, 1.5f, 0), 0, 0.5f);
        if (bullet) {
            bullet->playDeadParticle();
            RunFeedback::playSound("10012");
        }
    }
    if (hp_ == 0) {
        hideSoon();
        if (!(mgrGame::bGhostWallStage && mgrGame::ghostWallLoopCount > 0)) payHero();
        showEffect(particleDeadUps.empty() ? "" : particleDeadUps[0],
                   object()->position() - glm::vec3(0, 2, 0), 2, 1.3f);
        RunFeedback::playSound("10010");
        return;
    }
    playHitPulse();
}

void GameObstacleHit::addPoolBackEffect(float dur, const std::string& path, SceneObject* obj) {
    effectDictList[path].emplace_back(obj);
    tryPoolBack(dur, path, obj);
}

void GameObstacleHit::tryPoolBack(float dur, const std::string& path, SceneObject* obj) {
    engine::WeakRef<GameObstacleHit> self(this);
    engine::WeakRef<SceneObject> ref(obj);
    auto putBack = [self, path, ref]() {
        SceneObject* o = ref.get();
        if (!o) return;
        if (GameObstacleHit* h = self.get()) {
            auto it = h->effectDictList.find(path);
            if (it != h->effectDictList.end()) {
                auto& v = it->second;
                v.erase(std::remove_if(v.begin(), v.end(), [o](auto& r) { return r.refersTo(o); }), v.end());
            }
        }
        EffectPool::putBack(0, path, o);
    };
    if (dur <= 0) {
        putBack();
        return;
    }
    Timer::callLater(dur, putBack, this);
}

void GameObstacleHit::onLoopReset() {
    if (!bWaitFullHp) return;
    bWaitFullHp = false;
    // A pillar broken on the last loop stands whole again, segments included.
    if (hp_ == 0) {
        for (auto& seg : bedItems)
            if (SceneObject* o = seg.get()) o->setActive(true);
        hp_ = oriHp_;
        refreshItem();
    }
    setHp(oriHp_);
    posZ = object()->position().z;
    KVEventDispatcher::DispatchEvent(MSG::MSG_OBSTACLEHIT_LOADED, engine::WeakRef<GameObstacleHit>(this));
    refreshText();
}
