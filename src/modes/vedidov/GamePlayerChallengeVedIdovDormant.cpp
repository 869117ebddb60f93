// The arena hero's handlers and operations that no arena run reaches: the events have no sender in
// an arena run, or nothing in it calls them. They keep the names and the shape of the challenge hero's.
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "modes/challenge/HeroWeaponKit.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/GamePlayerAddRoleLevelPointData.h"
#include "modes/shared/RunFeedback.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

using engine::SceneObject;
using M = mgrChallengeVedIdovGame;
using Kit = HeroWeaponKit;

// ---- handlers without an arena sender

void GamePlayerChallengeVedIdov::onSuperGun() {
    // While this flag is set, refreshGunByBullet returns at once, so the gun level no longer
    // follows the power.
    bSuperGun = true;
    loadBullet(SUPER_GUN_BULLET, object());
    const auto* stage = db::get_challenge_stage_db(M::curStageId);
    // As in every mode: the super gun is at least as strong as the hero was.
    if (stage) bulletPower = std::max(bulletPower, stage->superGunPower);
    // With 300 power and a stage row of 500 the message carries 500; with 800 it carries 800.
    // Without a stage row the power stays as it was and is still sent.
    GamePlayerAddPowerData data;
    data.allPower = bulletPower;
    data.bChangeNumAtOnce = true;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_BULLET_POWER_CHANGE_CHALLENGE, data);
}

// A repeated id returns before anything is loaded again. The manager gets the new id because the
// weapon policy reads the base weapon there; the hero's own copy serves the check above. An id
// without a prefab still changes both, and only the load is skipped.
void GamePlayerChallengeVedIdov::onRoleBulletChanged(int id) {
    if (id == bulletId) return;
    M::setBulletId(id);
    bulletId = id;
    std::string prefab = bulletPrefab(id);
    if (!prefab.empty()) loadBullet(prefab, object());
}

// The id is a key of the follower table, not of the bullets; one without a row adds no ghost.
void GamePlayerChallengeVedIdov::onRoleBaseBulletChanged(const std::string& id) {
    const auto* row = db::get_follower_db(id);
    if (!row) return;
    Kit::addGhost(this, row->prefabFollow);
}

void GamePlayerChallengeVedIdov::onRightWayStart() {
    // loadRoleModel's callback reads this flag: a model that arrives during sword flight is not
    // set to the move animation.
    bYuJianFlying = true;
    for (int w = 1; w <= 6; ++w) M::addBulletLevel(w, true);
    if (SceneObject* sword = feijian.get()) {
        // The box colliders go off before the sword is activated, so it takes part in no hits
        // through them while it grows.
        for (auto* c : sword->getComponentsInChildren<engine::BoxCollider>(true)) c->setEnabled(false);
        // Scale 0 comes before activation, or the sword would show at full size for a moment
        // before the tween grows it.
        sword->setLocalScale(glm::vec3(0));
        sword->setActive(true);
        engine::SceneTweens::scale(sword, 0.5f, 0.5f);
    }
    engine::SceneTweens::localMoveAxis(object(), 1, object()->position().y + 0.5f, 0.1f);
    playRoleIdleAni();
    // At role level 0 no pendant is added here; on the right way onRoleLevelChanged adds it at the
    // next level change.
    if (M::roleLevel > 0) addGuaJian();
}

void GamePlayerChallengeVedIdov::onBecomeJinXian() { becomeJinXian(); }

void GamePlayerChallengeVedIdov::onPassBigStage() {
    bEnd = true;
    // Copied now, so the message a second later carries the coins held at the moment of passing
    // and needs no hero to read them from.
    int coins = numCoin;
    Timer::callLater(1.0f, [coins]() {
        KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{false, true, coins, false});
    }, object());
}

void GamePlayerChallengeVedIdov::onRoleLevelPoint(int added) {
    // While the hero flies no message goes out, so the bar shows no points flying in for this
    // gain.
    if (bFlying) return;
    GamePlayerAddRoleLevelPointData data;
    data.addPoint = added;
    data.allPoint = M::roleLevelPoint;
    data.hitPos = object()->position();
    // The bar's handler uses this camera to turn hitPos into a screen point; with a null camera
    // the points start from the stage centre.
    data.camera = mainCamera.get();
    KVEventDispatcher::DispatchEventImm(MSG::GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE, data);
}

// ---- operations nothing in an arena run calls

void GamePlayerChallengeVedIdov::doBeHit() {
    if (!canRuning()) return;
    dead = true;
    // Running tweens end here, so that none still moves the hero when the jump begins 0.3 s later.
    engine::Tweens::kill(object());
    // Held weakly because the hero may be gone before the wait is over.
    engine::WeakRef<GamePlayerChallengeVedIdov> self(this);
    Timer::callLater(0.3f, [self]() {
        GamePlayerChallengeVedIdov* me = self.get();
        if (!me) return;
        engine::SceneTweens::localJumpBy(me->object(), glm::vec3(0, 0, 3), 0.5f, 3, 1.0f);
        // Read after the 0.3 s wait, not at the hit. The end message follows 0.5 s later, so 0.8 s
        // after the hit in all.
        int coins = me->numCoin;
        Timer::callLater(0.5f, [coins]() {
            KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{true, false, coins, false});
            RunFeedback::playSound("10003");
        }, me->object());
    }, object());
}

void GamePlayerChallengeVedIdov::addCoin(int num, const glm::vec3& hitPos) {
    addCoinSending(MSG::GAME_STAGE_COIN_CHANGE_CHALLENGE, num, hitPos);
}

// The super gun and a role-level change send this same message, so one listener can follow all
// three.
void GamePlayerChallengeVedIdov::addPower(int num, const glm::vec3& hitPos) {
    addPowerSending(MSG::GAME_BULLET_POWER_CHANGE_CHALLENGE, num, hitPos);
}

// Picks gun level 1 to 3 by how far the power lies above the base. With a base of 100, gunLevel1
// at 50 and gunLevel2 at 200, a power of 130 leads by 30 and gives 1, 150 gives 2 and 300 gives 3.
// A lead equal to a limit already counts for the higher level.
void GamePlayerChallengeVedIdov::refreshGunByBullet() {
    if (bSuperGun) return;
    // The row's key is the held amount of item 12, or 1 when there is no item store. A missing row
    // counts as base 0, so the whole power is then the lead.
    const auto* base = db::get_challenge_bullet_power_db(std::to_string(mItem::Inst ? mItem::Inst->getItemAmount("12") : 1));
    int d = bulletPower - (base ? base->basePower : 0);
    const auto* stage = db::get_challenge_stage_db(M::curStageId);
    const auto* gun = stage ? db::get_gun_db(stage->gunDbId) : nullptr;
    if (!gun) return;
    int level = d >= gun->gunLevel2 ? 3 : (d < gun->gunLevel1 ? 1 : 2);
    // Only a rise is stored and heard; power lost later leaves the gun level where it was.
    if (level > gunLevel_) {
        gunLevel_ = level;
        RunFeedback::playSound("10009");
    }
}

// A negative n lowers the number; no bound is applied here.
void GamePlayerChallengeVedIdov::addHpNum(int n) {
    hpNum += n;
    refreshHpNum();
}

void GamePlayerChallengeVedIdov::doJump() {
    if (auto* body = object()->getComponent<engine::RigidBody>()) body->addImpulse(glm::vec3(0, 10, 0));
}
