/*
 * Runs a companion that copies the hero's bullet numbers once, in start, and afterwards changes
 * its own copies through events, addPower and the super gun. The power gained over the base
 * selects the gun look and the bullet path index. Firing stops once bFlying or dead is set, by the
 * coin drain, by GAME_OVER or by the follower's own end. doDead and doBeHit send GAME_OVER
 * themselves, and this object's listener receives it too.
 */
#include "modes/normal/GameFollower.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/db.h"
#include "modes/normal/GamePlayer.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"

using engine::SceneObject;

void GameFollower::start() {
    // The hero is looked for on the direct parent only; without one the follower keeps its own
    // default numbers.
    SceneObject* parent = object()->parent();
    if (GamePlayer* hero = parent ? parent->getComponent<GamePlayer>() : nullptr) {
        playerRef.reset(hero);
        bulletPower = hero->bulletPower;
        bulletRangeLevel = hero->bulletRangeLevel;
        bulletRateLevel = hero->bulletRateLevel;
        bulletNum = hero->bulletNum;
    }
    using Bus = KVEventDispatcher;
    Bus::RegisterEvent(MSG::ITEM_CHANGE, this, [this](const std::any& d) {
        if (NormalRun::isPowerItemChange(d)) initBulletPower();
    });
    Bus::RegisterEvent(MSG::GAME_SUPER_GUN, this, [this](const std::any&) { onSuperGun(); });
    Bus::RegisterEvent(MSG::MSG_ROLE_LEVEL_CHANGED, this, [](const std::any&) {});
    Bus::RegisterEvent(MSG::MSG_ROLE_BULLET_CHANGED, this,
                       [this](const std::any& d) { onRoleBulletChanged(d); });
    Bus::RegisterEvent(MSG::MSG_STAGE_COIN_PRO_REDUCE, this, [this](const std::any&) { bFlying = true; });
    Bus::RegisterEvent(MSG::GAME_START, this, [](const std::any&) {});
    Bus::RegisterEvent(MSG::GAME_OVER, this, [this](const std::any&) {
        dead = true;
        playRoleIdleAni();
    });
    Bus::RegisterEvent(MSG::GAME_RESTART, this, [this](const std::any&) { playRoleIdleAni(); });
    Bus::RegisterEvent(MSG::GAME_ShAKE_CAMERA, this, [](const std::any&) {});

    GamePlayer* hero = playerRef.get();
    // A follower that joins after GAME_SUPER_GUN was sent does not get that event, so it takes the
    // state from the hero.
    if (hero && hero->bSuperGun) {
        bulletId = 4;
        bSuperGun = true;
        // The super gun's bullet row may be missing; its model is known.
        std::string prefab = bulletPrefab(bulletId);
        loadBullet(prefab.empty() ? "Assets/Game/res/prefab/map/bullet3.prefab" : prefab, this);
    } else {
        // As the hero: a saved id without a row fires bullet 1, under bullet 1's id.
        bulletId = loadStartBullet(mgrGame::bulletId, this);
    }
    // The physics world is shared, so this gravity applies beyond the follower.
    engine::PhysicsWorld::instance().setGravity(glm::vec3(0, -15, 0));
    refreshGunByBullet();
}

void GameFollower::onDestroy() {
    // The listeners capture this, so they must be gone before the object is.
    KVEventDispatcher::RemoveEvent(this);
    if (SceneObject* r = roleObject.get()) r->destroyImmediate();
}

const RunState& GameFollower::runState() const { return mgrGame::runState(); }

void GameFollower::initBulletPower() {
    // This replaces the power instead of adding to it, so gains from addPower end here.
    bulletPower = NormalRun::basePower();
    refreshGunByBullet();
}

void GameFollower::refreshGunByBullet() {
    // With the super gun the look stays as it is, whatever happens to the power.
    if (bSuperGun) return;
    auto* stage = db::get_stage_db(mgrGame::curStageId);
    auto* gun = stage ? db::get_gun_db(stage->gunDbId) : nullptr;
    if (!gun) return;
    int g = bulletPower - NormalRun::basePower();
    // With levels 5 and 12, a gain of 4 gives look 1, 5 gives look 2 and 12 gives look 3. Looks
    // count from 1 and guns from 0, so look 2 switches on guns[1].
    int look = g < gun->gunLevel1 ? 1 : (g < gun->gunLevel2 ? 2 : 3);
    for (size_t i = 0; i < guns.size(); ++i)
        if (SceneObject* o = guns[i].get()) o->setActive(static_cast<int>(i) + 1 == look);
    // curGunLevel holds the highest look reached. A drop changes the gun but not this mark, so
    // winning the same gun back makes no sound.
    if (look > curGunLevel) {
        curGunLevel = look;
        RunFeedback::playSound("10009");
    }
}

float GameFollower::getShootInterval() const { return NormalRun::shootInterval(bulletRateLevel); }
float GameFollower::getShootRange() const { return NormalRun::shootRange(bulletRangeLevel); }
int GameFollower::getBulletDandaoIdx() const {
    return NormalRun::dandaoIdx(bulletPower - NormalRun::basePower());
}

void GameFollower::tryShoot() {
    if (bFlying || dead || mgrGame::bNoBulletStage || !bulletPerfab) return;
    GamePlayer* hero = playerRef.get();
    // The hero's parent is preferred as carrier; the follower's own parent stands in when there is
    // no hero or it has no parent.
    SceneObject* carrier = hero && hero->object()->parent() ? hero->object()->parent() : object()->parent();
    if (!fireWhenDue(object(), carrier)) return;
    // Counts volleys round from 0 to 6: starting at 3 it goes 4, 5, 6 and then 0.
    shootCount = shootCount + 1 > 6 ? 0 : shootCount + 1;
}

void GameFollower::onSuperGun() {
    bSuperGun = true;
    loadBullet("Assets/Game/res/prefab/map/bullet3.prefab", this);
    if (auto* sg = db::get_super_gun_db("1")) {
        // Taking the maximum means the super gun never lowers a number: a rate level of 5 stays 5
        // when the row says 3.
        bulletRangeLevel = std::max(bulletRangeLevel, sg->rangeLevel);
        bulletRateLevel = std::max(bulletRateLevel, sg->rateLevel);
        bulletNum = std::max(bulletNum, sg->bulletNum);
    }
    if (auto* stage = db::get_stage_db(mgrGame::curStageId))
        bulletPower = std::max(bulletPower, stage->superGunPower);
}

void GameFollower::onRoleBulletChanged(const std::any& data) {
    int id = 0;
    // Payloads that do not parse as a number are dropped, and the super gun's bullet is not
    // replaced.
    if (bSuperGun || !RunUtil::parseInt(RunUtil::textPayload(data), id)) return;
    // As the hero: an id without a bullet row is not taken.
    takeBulletId(id, this);
}

void GameFollower::playRoleIdleAni() { RunUtil::playAnim(roleObject.get(), "idle"); }
void GameFollower::playAddEffect() { RunFeedback::playSound("10016"); }
void GameFollower::playReduceEffect() { RunFeedback::playSound("10017"); }

void GameFollower::addPower(int num, const glm::vec3&) {
    bulletPower += num;
    refreshGunByBullet();
}

void GameFollower::addCoin(int num, const glm::vec3& hitPos) {
    numCoin += num;
    // The event carries this follower's own new total first, then the amount just added.
    GamePlayerAddCoinData data{numCoin, num, hitPos, nullptr};
    KVEventDispatcher::DispatchEventImm(MSG::GAME_STAGE_COIN_CHANGE, data);
}

float GameFollower::handTilt(float x, float target) {
    // A move of +0.55 leans the hand by -22.5 degrees; from about 1.47 units on, the lean is held
    // at 60 either way.
    return std::clamp((target - x) / -2.2f * 90.0f, -60.0f, 60.0f);
}

void GameFollower::movePos(float localX) {
    if (!canRuning()) return;
    // The earlier step has to stop first, or two sequences would drive the same position and hand.
    if (seqMove_) seqMove_->kill(false);
    SceneObject* obj = object();
    float target = GamePlayer::steerTarget(localX, bFixMoveXDir, fixMoveXDirFlag, fixMoveCenterW);
    float tilt = handTilt(obj->localPosition().x, target);
    auto seq = engine::Tweens::sequence();
    seq->setTarget(obj);
    auto turn = [](SceneObject* h, float z) {
        auto t = engine::SceneTweens::localRotate(h, glm::quat(glm::radians(glm::vec3(0, 0, z))), 0.1f);
        t->setEase(engine::Ease::Linear);
        return t;
    };
    SceneObject* h = hand.get();
    if (h) {
        h->setLocalEulerAngles(glm::vec3(0, 0, tilt));
        // The hand is already at this angle, so the turn merely holds the lean for 0.1 seconds.
        // The move joined below runs during that time, and the hand swings back after it.
        seq->append(turn(h, tilt));
    }
    auto move = engine::SceneTweens::localMoveX(obj, target, 0.1f);
    move->setEase(engine::Ease::Linear);
    seq->join(move);
    if (h) seq->append(turn(h, 0));
    seqMove_ = seq;
}

void GameFollower::doDead() {
    if (!canRuning()) return;
    if (seqMove_) seqMove_->kill(false);
    // Set before the event goes out, so handlers that run inside the dispatch already find this
    // follower dead.
    dead = true;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER, GameEndData{true, false, numCoin, false});
    RunFeedback::playSound("10003");
}

void GameFollower::doBeHit() {
    if (!canRuning()) return;
    if (seqMove_) seqMove_->kill(false);
    // Firing stops at the hit itself, although GAME_OVER follows only 0.8 seconds later.
    dead = true;
    SceneObject* obj = object();
    // The coin total is fixed at the moment of the hit.
    GameEndData data{true, false, numCoin, false};
    auto seq = engine::Tweens::sequence();
    seq->setTarget(obj);
    seq->appendInterval(0.3f);
    engine::WeakRef<SceneObject> o(obj);
    seq->appendCallback([o]() {
        // The jump is a tween of its own, outside the sequence, so the 0.5 seconds below count
        // from its start and not from its landing.
        if (SceneObject* f = o.get()) engine::SceneTweens::localJumpBy(f, glm::vec3(0, 0, 3), 0.5f, 3, 1.0f);
    });
    seq->appendInterval(0.5f);
    seq->appendCallback([data]() {
        KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER, data);
        RunFeedback::playSound("10003");
    });
    seqMove_ = seq;
}
