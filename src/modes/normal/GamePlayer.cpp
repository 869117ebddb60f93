/*
 * Drives the hero through a run: firing, power and coins, side steering, wall contacts, the drop
 * into the underworld and the final result. start subscribes to the run's events and prepares
 * bullet, body and camera offset; afterwards the carrier calls customUpdate once per frame while
 * canRuning holds. The flags dead, bEnd and gameOverSent_ guard the end together, so a death, a
 * knock-back and a finished flight give one result between them. Loads, timers and tweens finish
 * later, so their callbacks hold a weak reference and give up once the hero is gone.
 */
#include "modes/normal/GamePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "modes/normal/GameFollower.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/HelpNpcReward.h"
#include "modes/shared/HelpNpcSuccessParam.h"
#include "modes/shared/HeroWords.h"
#include "modes/shared/KnockBack.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunFollower.h"
#include "modes/shared/RunState.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/StageLimit.h"
#include "modes/shared/SteerPad.h"

using engine::SceneObject;

namespace {

const std::string kFx = "Assets/Artist/effect/prefab/";
const char* kSuperBullet = "Assets/Game/res/prefab/map/bullet3.prefab";
constexpr int kSuperBulletRow = 4;

std::string fx(const char* name) { return kFx + name + ".prefab"; }

// Destroys a one-off effect after `seconds` on the owner's timers, unless it is gone already.
void destroyLater(SceneObject* eff, float seconds, const engine::Object* owner) {
    // The effect may be destroyed by someone else before the timer fires; a raw pointer in the
    // callback would then dangle.
    engine::WeakRef<SceneObject> e(eff);
    Timer::callLater(
        seconds,
        [e]() {
            if (SceneObject* o = e.get()) o->destroyImmediate();
        },
        owner);
}

}  // namespace

// ---------------------------------------------------------------- numbers

float GamePlayer::flightSeconds(int coins, int limit) { return StageLimit::flightSeconds(coins, limit); }

float GamePlayer::followerX(int k) { return RunFollower::slotX(k); }

float GamePlayer::steerTarget(float localX, bool fixed, int flag, float centerW) {
    return SteerPad::steerTarget(localX, fixed, flag, centerW);
}

int GamePlayer::stageLimitScore() { return StageLimit::limitScore(mgrGame::curStageId); }

int GamePlayer::getBasePower() const { return NormalRun::basePower(); }

// Drops whatever power was gained during the run and returns to the base value.
void GamePlayer::initBulletPower() { bulletPower = getBasePower(); }

float GamePlayer::getShootInterval() const { return NormalRun::shootInterval(bulletRateLevel); }

float GamePlayer::getShootRange() const { return NormalRun::shootRange(bulletRangeLevel); }

// The volley pattern follows the power gained above the base, not the total: with a base of 10 and
// a power of 25, the lookup gets 15.
int GamePlayer::getBulletDandaoIdx() const { return NormalRun::dandaoIdx(bulletPower - getBasePower()); }

// The common gate for steering, camera follow, both ways of dying and the carrier's frame step.
// Flight is not part of it, so a flying hero can still be steered and can still die.
bool GamePlayer::canRuning() const { return mgrGame::runState().canMove() && !dead && !bEnd; }

void GamePlayer::addCoin(int num, const glm::vec3& pos) {
    addCoinSending(MSG::GAME_STAGE_COIN_CHANGE, num, pos);
}

void GamePlayer::addPower(int num, const glm::vec3& pos) {
    addPowerSending(MSG::GAME_BULLET_POWER_CHANGE, num, pos);
}

// ---------------------------------------------------------------- life cycle

void GamePlayer::start() {
    triggerDoorInterval = 0.5f;
    followPerfabList.clear();
    if (SceneObject* shadow = customShadowObject.get())
        shadow->setActive(!NormalRun::mainLightCastsShadows());

    using Bus = KVEventDispatcher;
    Bus::RegisterEvent(MSG::ITEM_CHANGE, this, [this](const std::any& d) { onItemChange(d); });
    Bus::RegisterEvent(MSG::GAME_SUPER_GUN, this, [this](const std::any&) { onSuperGun(); });
    Bus::RegisterEvent(MSG::MSG_ROLE_LEVEL_CHANGED, this, [this](const std::any&) { onRoleLevelChanged(); });
    Bus::RegisterEvent(MSG::MSG_ROLE_BULLET_CHANGED, this,
                       [this](const std::any& d) { onRoleBulletChanged(d); });
    Bus::RegisterEvent(MSG::MSG_ROLE_BASE_BULLET_CHANGED, this,
                       [this](const std::any& d) { onRoleBaseBulletChanged(d); });
    Bus::RegisterEvent(MSG::GAME_START, this, [this](const std::any&) { playRoleMoveAni(); });
    Bus::RegisterEvent(MSG::GAME_OVER, this, [this](const std::any&) { playRoleIdleAni(); });
    Bus::RegisterEvent(MSG::GAME_RESTART, this, [this](const std::any&) { playRoleIdleAni(); });
    Bus::RegisterEvent(MSG::GAME_ShAKE_CAMERA, this, [this](const std::any&) { playRoleAtkAni(); });
    Bus::RegisterEvent(MSG::MSG_CAN_ENTER_DI_FU_STAGE, this, [this](const std::any&) { onCanEnterDiFu(); });
    Bus::RegisterEvent(MSG::MSG_HELP_NPC_SUCCESSED, this,
                       [this](const std::any& d) { onHelpNpcSuccessed(d); });

    initBulletPower();
    // A saved bullet id without a row falls back to bullet 1; the hero's id changes only by an event.
    loadStartBullet(mgrGame::bulletId, this);
    addRoundEff();

    SceneObject* obj = object();
    // Read before the underworld lift below, so the camera offset is measured from the hero's
    // placed height: with the camera at 10 and the hero at 1 it is 9, even if the hero is then
    // moved to 4.
    float heroY = obj->position().y;
    if (mgrGame::bDiFuStage) {
        glm::vec3 p = obj->position();
        p.y = 4;
        obj->setPosition(p);
    }
    if (engine::Camera* cam = mainCamera.get())
        cameraWithPlayerOffsetPosY = NormalRun::cameraObject(cam)->position().y - heroY;

    // Sets gravity for the whole physics world, not only for the hero's body; doJump's impulse
    // works against this value.
    engine::PhysicsWorld::instance().setGravity(glm::vec3(0, -15, 0));
    if (auto* body = obj->getComponent<engine::RigidBody>()) body->setKinematic(false);
    refreshRoleShape();
}

void GamePlayer::onDestroy() {
    // The handlers capture a raw this, so they must be off the bus before the object is gone.
    KVEventDispatcher::RemoveEvent(this);
    if (SceneObject* role = roleObject.get()) role->destroyImmediate();
}

// ---------------------------------------------------------------- firing

void GamePlayer::customUpdate() {
    tryShoot();
    RunUtil::snapLocalZ(object());
}

void GamePlayer::tryShoot() {
    // Two flags cover the way down: bCanEnterDiFuStage is cleared once the switch is made, while
    // bDowningDiFu stays set until the hero touches the underworld floor, so no shot is fired
    // during the fall.
    if (bFlying || dead || mgrGame::bNoBulletStage || mgrGame::bCanEnterDiFuStage || bDowningDiFu) return;
    if (!bulletPerfab) return;
    fireWhenDue(object(), object()->parent());
}

void GamePlayer::onItemChange(const std::any& data) {
    // Only a change of the power level resets the run's power; energy or counters leave it alone.
    if (!NormalRun::isPowerItemChange(data)) return;
    initBulletPower();
}

void GamePlayer::onSuperGun() {
    bSuperGun = true;
    loadBullet(kSuperBullet, this);
    auto* row = db::get_stage_db(mgrGame::curStageId);
    // The reward never weakens the hero: the stage's super-gun power or its own, whichever is higher.
    if (row) bulletPower = std::max(bulletPower, row->superGunPower);
    // The power was assigned directly instead of through addPower, so it has to be announced here
    // or listeners would keep showing the old number.
    GamePlayerAddPowerData data;
    data.allPower = bulletPower;
    data.bChangeNumAtOnce = true;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_BULLET_POWER_CHANGE, data);
}

void GamePlayer::onRoleBulletChanged(const std::any& data) {
    int id = 0;
    // A payload that is not a number leaves the current bullet in place.
    if (!RunUtil::parseInt(RunUtil::textPayload(data), id)) return;
    // An id without a bullet row is not taken: it would be saved and stop every later run's firing.
    if (takeBulletId(id, this)) mgrGame::setBulletId(id);
}

void GamePlayer::onRoleBaseBulletChanged(const std::any& data) {
    const db::follower_db* row = db::get_follower_db(RunUtil::textPayload(data));
    if (!row) return;
    RunFollower::spawnBeside(this, row->prefabFollow);
}

void GamePlayer::onHelpNpcSuccessed(const std::any& data) {
    HelpNpcReward::give(*this, data, MSG::MSG_ROLE_BASE_BULLET_CHANGED);
}

// ---------------------------------------------------------------- feedback

void GamePlayer::showFeedback(const std::string& path, const glm::vec3& local, float scale, float seconds) {
    HeroWords::show(object(), path, local, scale, seconds);
}

void GamePlayer::playAddEffect(int effId) { HeroWords::add(object(), effId, "10016"); }

void GamePlayer::playReduceEffect(int effId) { HeroWords::reduce(object(), effId); }

void GamePlayer::playNoBulletEffect() {
    showFeedback(fx("fx_word_fzds"), glm::vec3(0, 3.5f, 0), 1.8f, 1.2f);
    RunFeedback::playSound("10017");
    showFeedback(fx("fx_role_men_jianyi"), glm::vec3(0, 0.5f, 0), 0, 1.0f);
}

void GamePlayer::tryPoolBack(float dur, const std::string& path, SceneObject* obj) {
    EffectPool::putBack(dur, path, obj, this);
}

// ---------------------------------------------------------------- looks

void GamePlayer::refreshRoleShape() {
    const db::role_level_up_db* row = db::get_role_level_up_db(mgrGame::getCurrRoleLvId());
    if (!row) return;
    engine::WeakRef<GamePlayer> self(this);
    RunAssets::loadTemplate(row->prefab, 0, this, [self](RunAssets::TemplatePtr t) {
        GamePlayer* p = self.get();
        // A failed load stops here, before the old body is destroyed, so the hero keeps its former
        // look instead of becoming invisible.
        if (!p || !t) return;
        if (SceneObject* old = p->roleObject.get()) old->destroyImmediate();
        p->roleObject.reset(RunAssets::instantiate(t, p->object()));
        if (SceneObject* r = p->roleObject.get()) r->setLocalPosition(glm::vec3(0, -0.6f, 0));
        // GAME_START may have been sent while the body was still loading; without this the new
        // body would miss it and not start its move animation.
        if (mgrGame::bStart) p->playRoleMoveAni();
    });
}

void GamePlayer::addRoundEff() {
    const db::role_level_up_db* row = db::get_role_level_up_db(mgrGame::roleLevel);
    if (!row || row->roundEffPrefab.empty()) return;
    engine::WeakRef<GamePlayer> self(this);
    RunAssets::loadAndCreate(
        row->roundEffPrefab, 0, this, [self]() { return self ? self->object() : nullptr; },
        [self](SceneObject* eff) {
            GamePlayer* p = self.get();
            if (!p || !eff) return;
            eff->setPosition(p->object()->position() + glm::vec3(0, 1.1f, 0));
            p->roundEff.reset(eff);
        });
}

void GamePlayer::onRoleLevelChanged() {
    refreshRoleShape();
    // Removed before the new one is requested, so the old effect is gone even if the new level's
    // row names none.
    if (SceneObject* r = roundEff.get()) r->destroyImmediate();
    addRoundEff();
    engine::WeakRef<GamePlayer> self(this);
    auto parentFn = [self]() { return self ? self->object() : nullptr; };
    if (const db::role_level_up_db* row = db::get_role_level_up_db(mgrGame::roleLevel)) {
        RunAssets::loadAndCreate(row->upgradeEffPrefab, 0, this, parentFn, [self](SceneObject* eff) {
            GamePlayer* p = self.get();
            if (!p || !eff) return;
            eff->setPosition(p->object()->position() + glm::vec3(0, 3.2f, 0));
            p->upgradeEff.reset(eff);
            destroyLater(eff, 1.5f, p);
        });
    }
    RunAssets::loadAndCreate(fx("fx_shengji_01"), 0, this, parentFn, [self](SceneObject* eff) {
        GamePlayer* p = self.get();
        if (!p || !eff) return;
        eff->setPosition(p->object()->position());
        destroyLater(eff, 1.5f, p);
    });
    RunFeedback::playSound("10045");
    // The power itself has not changed here; the event is sent again with the present total so
    // that listeners refresh after the level change.
    GamePlayerAddPowerData data{bulletPower, 0, glm::vec3(0), mainCamera.get(), false};
    KVEventDispatcher::DispatchEventImm(MSG::GAME_BULLET_POWER_CHANGE, data);
}

void GamePlayer::playRoleMoveAni() { RunUtil::playAnim(roleObject.get(), "move"); }
void GamePlayer::playRoleIdleAni() { RunUtil::playAnim(roleObject.get(), "idle"); }
void GamePlayer::playRoleAtkAni() { RunUtil::playAnim(roleObject.get(), "atk"); }

// ---------------------------------------------------------------- steering and contacts

float GamePlayer::heroXInCarrier() const { return object()->localPosition().x; }

void GamePlayer::movePos(float localX) {
    if (!canRuning()) return;
    // Stops the slide still running from the last drag; otherwise two tweens would pull x towards
    // different targets.
    engine::Tweens::kill(object());
    float target = steerTarget(localX, bFixMoveXDir, fixMoveXDirFlag, fixMoveCenterW);
    moveTween_ = engine::SceneTweens::localMoveX(object(), target, 0.1f);
}

void GamePlayer::onTriggerEnter(engine::Collider& other) {
    SceneObject* o = other.object();
    std::string layer = engine::Layers::layerToName(o->layer());
    if (layer == "SeparateWall") {
        // Separators are counted because the hero may touch two at once. Entering A locks the side
        // (0 to 1), entering B changes only the count (2), leaving A keeps the lock (1), and
        // leaving B releases it (0).
        if (countFixMoveXDir++ == 0) {
            bFixMoveXDir = true;
            engine::Tweens::kill(object());
            // The side is taken once, on first contact: x = 0.4 gives 1 and x = -0.4 gives -1;
            // exactly 0 counts as the negative side.
            fixMoveXDirFlag = heroXInCarrier() > 0 ? 1 : -1;
            fixMoveCenterW = 0.5f;
        }
    } else if (layer == "StopForwardWall") {
        // Counted like the separators: the first stop wall tells the carrier to hold, and leaving
        // the last one lets it go on.
        if (countForwardMoveState++ == 0)
            KVEventDispatcher::DispatchEventImm(NormalRun::FORWARD_MOVE_STAGE_CHANGED, true);
    } else if (layer == "Prop") {
        // Calls doDead directly rather than doColliderObstacle, so flying gives no protection from
        // these walls.
        if (o->compareTag("WallDead")) doDead();
    } else if (layer == "DiFu") {
        // Touching the underworld floor ends the drop: the carrier answers the event by moving on
        // and restarting the move animation, and clearing the flag lets the hero fire again.
        KVEventDispatcher::DispatchEvent(MSG::MSG_ENTER_DI_FU_STAGE_COMPLETE);
        bDowningDiFu = false;
    }
}

void GamePlayer::onTriggerExit(engine::Collider& other) {
    std::string layer = engine::Layers::layerToName(other.object()->layer());
    if (layer == "SeparateWall") {
        if (--countFixMoveXDir <= 0) bFixMoveXDir = false;
    } else if (layer == "StopForwardWall") {
        if (--countForwardMoveState <= 0)
            KVEventDispatcher::DispatchEventImm(NormalRun::FORWARD_MOVE_STAGE_CHANGED, false);
    }
}

void GamePlayer::onCanEnterDiFu() {
    playRoleIdleAni();
    // Set before the effect is requested, so firing stays off during the load as well as the fall.
    bDowningDiFu = true;
    const std::string path = fx("fx_chuansong_01");
    engine::WeakRef<GamePlayer> self(this);
    auto enter = [self](SceneObject* eff) {
        GamePlayer* p = self.get();
        if (!p) return;
        // The effect is optional but the switch is not: if it failed to load, the stage change
        // below still takes place, since the run would otherwise stay held.
        if (eff) {
            eff->setParent(p->object(), false);
            eff->setActive(true);
            eff->setPosition(p->object()->position());
        }
        RunFeedback::playSound("10043");
        if (eff) {
            eff->setActive(false);
            eff->setParent(nullptr, true);
            eff->destroyImmediate();
        }
        // The carrier answers this by hiding the old route and its obstacles and adding the
        // underworld nodes.
        KVEventDispatcher::DispatchEvent(MSG::MSG_ENTER_DI_FU_STAGE);
        mgrGame::bDiFuStage = true;
        mgrGame::bCanEnterDiFuStage = false;
        // The side lock belongs to the road being left, so it is dropped here together with its
        // count instead of waiting for exit contacts.
        p->countFixMoveXDir = 0;
        p->bFixMoveXDir = false;
    };
    EffectPool::take(
        path, this, [self]() { return self ? self->object() : nullptr; }, enter);
}

void GamePlayer::lateUpdate() {
    // Once the hero is dead or the run has ended, the camera keeps its last height.
    if (!canRuning()) return;
    engine::Camera* cam = mainCamera.get();
    if (!cam) return;
    // The underworld's camera keeps to the hero's height at once.
    followCameraHeight(object(), NormalRun::cameraObject(cam), mgrGame::bDiFuStage);
}

// ---------------------------------------------------------------- the end of a run

void GamePlayer::sendGameOver(const GameEndData& data) {
    // One run ends once: whatever comes after the first result is dropped.
    if (gameOverSent_) return;
    gameOverSent_ = true;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER, data);
}

void GamePlayer::doColliderObstacle() {
    // The flight shield lives here and not in doDead, which has no flight check; contacts that
    // should spare a flying hero have to come this way.
    if (!bFlying) doDead();
}

void GamePlayer::doDead() {
    // Also during the sword flight: a deadly wall still ends the run (the flight's end then sends nothing).
    if (!canRuning() || gameOverSent_) return;
    // Set before the result goes out, so code reacting to the game over already finds the hero
    // unable to run, and a second deadly contact stops at the check above.
    dead = true;
    engine::Tweens::kill(object());
    sendGameOver(GameEndData{true, false, numCoin, false});
    RunFeedback::playSound("10003");
    mgrGame::resetRoleLevel();
}

void GamePlayer::doBeHit() {
    if (!canRuning() || gameOverSent_) return;
    dead = true;
    engine::Tweens::kill(object());
    // The coins are copied at the moment of the hit; the result sent after the knock-back uses
    // this copy.
    GameEndData data{true, false, numCoin, false};
    mgrGame::resetRoleLevel();
    engine::WeakRef<GamePlayer> self(this);
    auto seq = KnockBack::play(object(), [self, data]() {
        // If the hero is destroyed during the knock-back, for instance with its scene, no result
        // is sent.
        if (!self.get()) return;
        // The sending flag is set before, so send directly.
        KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER, data);
        RunFeedback::playSound("10003");
    });
    // Nothing else may end this run while the knock-back plays.
    gameOverSent_ = true;
    hitSeq_ = seq;
}

void GamePlayer::doJump() {
    // For a body of mass 1 the impulse adds an upward speed of 10; against the gravity of 15 set
    // in start, a jump from rest rises about 100 / 30 = 3.3 units.
    if (auto* body = object()->getComponent<engine::RigidBody>()) body->addImpulse(glm::vec3(0, 10, 0));
}

void GamePlayer::doFly() {
    // A repeated call must not start a second timer, and a finished run must not take off again.
    if (bFlying || bEnd) return;
    bFlying = true;
    if (SceneObject* sword = feijian.get()) {
        // Starts from nothing and grows to full size within a second; the scale is reset before
        // activation so the sword does not flash up at its old size.
        sword->setLocalScale(glm::vec3(0));
        sword->setActive(true);
        engine::SceneTweens::scale(sword, 1, 1.0f);
    }
    SceneObject* obj = object();
    engine::SceneTweens::localMoveAxis(obj, 1, obj->position().y + 0.5f, 0.1f);
    playRoleIdleAni();
    engine::WeakRef<GamePlayer> self(this);
    RunAssets::loadAndCreate(
        fx("fx_word_yjktm"), 0, this, [self]() { return self ? self->object() : nullptr; },
        [self](SceneObject* eff) {
            GamePlayer* p = self.get();
            if (!p || !eff) return;
            eff->setLocalPosition(glm::vec3(-1.8f, 2.4f, 0));
            eff->setLocalEulerAngles(glm::vec3(0, 180, 0));
            p->flightWordEff_.reset(eff);
        });
    // Fixed at take-off from the coins held then, so coins picked up in flight do not lengthen it.
    // The same value goes to the coin bar event and to the timer, which keeps the two in step.
    float t = flightSeconds(numCoin, stageLimitScore());
    KVEventDispatcher::DispatchEventImm(MSG::MSG_STAGE_COIN_PRO_REDUCE, t);
    Timer::callLater(
        t,
        [self]() {
            GamePlayer* p = self.get();
            // A run lost during the flight has its result already.
            if (!p || p->dead || p->gameOverSent_) return;
            p->bFlying = false;
            if (SceneObject* sword = p->feijian.get()) sword->setActive(false);
            // From here canRuning is false, which stops the carrier's movement and the hero's
            // firing with it.
            p->bEnd = true;
            if (SceneObject* w = p->flightWordEff_.get()) {
                w->setActive(false);
                w->setParent(nullptr, true);
                w->destroyImmediate();
            }
            // Reads the coin count at landing, so coins gained during the flight are in the
            // result. The first two flags are the reverse of those sent on a death.
            p->sendGameOver(GameEndData{false, true, p->numCoin, false});
        },
        this);
}
