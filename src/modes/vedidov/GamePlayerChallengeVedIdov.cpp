/*
 * Runs the arena hero's body: its numbers, sideways steps, death, revive and messages, while the
 * inherited weapon code fires on the figures ArenaHeroPolicy gives it here. start sets the
 * numbers, subscribes the handlers and loads the base weapon; from then on the carrier calls
 * customUpdate, the drag pad calls movePos, and other events arrive over the bus. canRuning gates
 * moving and dying, so the dead, bEnd and manager pause flags decide what still takes effect.
 * doDead raises dead and the pause, then announces the game over; onRevive works only on a hero
 * that is dead and ends with the resume message.
 */
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "engine/core/Log.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/challenge/ChallengeWeapons.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/GamePlayerAddRoleLevelPointData.h"
#include "modes/shared/HeroWalls.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/ScenePool.h"
#include "modes/shared/VolleyShooter.h"
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"
#include "modes/vedidov/VedIdovWeapons.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "ui/common/CustomNumberScript.h"

using engine::SceneObject;
using M = mgrChallengeVedIdovGame;
using Row = db::challenge_bullet_level_db;
using Kit = HeroWeaponKit;
using Ball = GameObstacleHitChallengeVedIdov;

namespace {

// Rounds towards the lower whole number: 1.5 times 7 is 10.5 and gives 10.
int floorTimes(float h, int v) { return static_cast<int>(std::floor(h * static_cast<float>(v))); }

// The payload's ball, with null as the fallback, so handlers that use the result as an object test
// it first.
Ball* ballOf(const std::any& d) { return eventValue<Ball*>(d, nullptr); }

}  // namespace

// ---- start and events

void GamePlayerChallengeVedIdov::start() {
    triggerDoorInterval = 0.5f;
    poolKeyFamily = GameBulletChallenge::kPoolFamily;
    bulletId = 0;
    if (SceneObject* shadow = customShadowObject.get()) shadow->setActive(!RunUtil::mainLightCastsShadows());
    // The thunder, sword and revive boxes report to themselves, never as the hero.
    RunUtil::giveChildCollidersOwnBodies(object());
    // Both numbers must be in place before refreshBulletPower below, which multiplies by atkNum.
    hpNum = M::getBaseHpNum();
    atkNum = M::getBaseAtkNum();
    registerEvents();
    refreshBulletPower();
    bulletIdList.push_back(M::bulletId);
    std::string prefab = bulletPrefab(M::bulletId);
    if (!prefab.empty()) loadBullet(prefab, object());
    loadSwordModels();
    addRoundEff();
    // The height gap is measured from the positions at start, so the camera has to stand at its
    // intended height by then.
    if (engine::Camera* cam = mainCamera.get())
        cameraWithPlayerOffsetPosY = cam->object()->position().y - object()->position().y;
    refreshRoleShape();
    refreshHpNum();
}

// Hit points go back to the full base value, so damage taken before the call is forgotten.
// bulletPower is left alone; refreshBulletPower is the one that recomputes it.
void GamePlayerChallengeVedIdov::resetNumbers() {
    hpNum = M::getBaseHpNum();
    refreshHpNum();
    atkNum = M::getBaseAtkNum();
}

// The hero's handlers; the weapons' are HeroWeapons'.
void GamePlayerChallengeVedIdov::registerEvents() {
    using Bus = KVEventDispatcher;
    registerWeaponEvents();
    Bus::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any&) {
        refreshBulletPower();
        resetNumbers();
    });
    Bus::RegisterEvent(MSG::GAME_SUPER_GUN, this, [this](const std::any&) { onSuperGun(); });
    Bus::RegisterEvent(MSG::MSG_ROLE_LEVEL_CHANGED_CHALLENGE, this, [this](const std::any&) { onRoleLevelChanged(); });
    Bus::RegisterEvent(BASE_MSG::MSG_ROLE_BULLET_CHANGED, this, [this](const std::any& d) {
        // The id travels as text; an empty or non-numeric string becomes 0 through atoi.
        onRoleBulletChanged(std::atoi(eventValue<std::string>(d, "").c_str()));
    });
    Bus::RegisterEvent(BASE_MSG::MSG_ROLE_BASE_BULLET_CHANGED, this,
                       [this](const std::any& d) { onRoleBaseBulletChanged(eventValue<std::string>(d, "")); });
    Bus::RegisterEvent(MSG::MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE, this, [this](const std::any&) { refreshBulletPower(); });
    Bus::RegisterEvent(MSG::MSG_EQUIP_TO_ROLE_SUC_CHALLENGE, this, [this](const std::any&) { resetNumbers(); });
    Bus::RegisterEvent(MSG::MSG_EQUIP_LEVEL_CHANGE_CHALLENGE, this, [this](const std::any&) {
        atkNum = M::getBaseAtkNum();
        hpNum = M::getBaseHpNum();
        refreshHpNum();
    });
    Bus::RegisterEvent(BASE_MSG::MSG_REVIVE_CHALLENGE, this, [this](const std::any&) { onRevive(); });
    // Ends the run through the normal death path, but with the no-revive flag set.
    Bus::RegisterEvent(BASE_MSG::MSG_PAUSE_GAME_OVER_CHALLENGE, this, [this](const std::any&) { doDead(true); });
    Bus::RegisterEvent(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE, this, [this](const std::any&) { onWrongWayStart(); });
    Bus::RegisterEvent(BASE_MSG::MSG_RIGHT_WAY_START_CHALLENGE, this, [this](const std::any&) { onRightWayStart(); });
    Bus::RegisterEvent(BASE_MSG::MSG_RIGHT_WAY_BECOME_JIN_XIAN_CHALLENGE, this, [this](const std::any&) { onBecomeJinXian(); });
    Bus::RegisterEvent(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE, this, [this](const std::any&) { addWeaponSquad(); });
    Bus::RegisterEvent(BASE_MSG::GAME_MAO_SHAN_REMOVE_WEAPON_CHALLENGE, this,
                       [this](const std::any&) { removeWeaponSquad(); });
    Bus::RegisterEvent(MSG::GAME_START_CHALLENGE, this, [this](const std::any&) { playRoleMoveAni(); });
    Bus::RegisterEvent(MSG::GAME_OVER_CHALLENGE, this, [this](const std::any&) { playRoleIdleAni(); });
    Bus::RegisterEvent(MSG::GAME_RESTART_CHALLENGE, this, [this](const std::any&) { playRoleIdleAni(); });
    // The carrier shakes the camera.
    Bus::RegisterEvent(MSG::GAME_ShAKE_CAMERA, this, [](const std::any&) {});
    // The payload is a signed change to the hit points, not their new value; without an int it
    // counts as 0.
    Bus::RegisterEvent(MSG::MSG_ROLE_HP_CHANGE_CHALLENGE, this, [this](const std::any& d) { addHpNum(eventValue<int>(d, 0)); });
    Bus::RegisterEvent(BASE_MSG::MSG_OBSTACLE_ITEM_DEAD_CHALLENGE, this, [this](const std::any& d) {
        // The ball serves here only as a key to search for. Entering the revive box appends
        // without looking for duplicates, so one ball may be listed more than once, and its death
        // has to clear every entry where leaving the box takes off one.
        Kit::unlistAll(reviveCanHurtEnemyList, static_cast<const Ball*>(ballOf(d)));
    });
    Bus::RegisterEvent(MSG::MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE, this, [this](const std::any& d) {
        // The local shared pointer keeps the piece alive while onUnequip works on a reference to
        // it; an empty pointer is ignored.
        if (auto piece = eventValue<std::shared_ptr<EquipLevel>>(d, nullptr)) onUnequip(*piece);
    });
    Bus::RegisterEvent(MSG::MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE, this,
                       [this](const std::any& d) { onRoleLevelPoint(eventValue<int>(d, 0)); });
    Bus::RegisterEvent(MSG::GAME_PASS_BIG_STAGE_CHALLENGE, this, [this](const std::any&) { onPassBigStage(); });
    Bus::RegisterEvent(GameReviveHurtBox::MSG_ENTER, this, [this](const std::any& d) {
        if (Ball* b = ballOf(d)) reviveCanHurtEnemyList.emplace_back(b);
    });
    Bus::RegisterEvent(GameReviveHurtBox::MSG_EXIT, this, [this](const std::any& d) {
        if (Ball* b = ballOf(d)) Kit::unlistFirst(reviveCanHurtEnemyList, b);
    });
    Bus::RegisterEvent(BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE, this, [](const std::any&) {
        // Choosing a way starts the wrong-way sequence only if the manager has marked the choice
        // as wrong; the handler registered above then receives the second message.
        if (M::bWrongWay) KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE);
    });
}

void GamePlayerChallengeVedIdov::onDestroy() {
    // The handlers hold a bare pointer to this hero, so they must leave the bus before it goes.
    KVEventDispatcher::RemoveEvent(this);
    if (SceneObject* model = roleObject.get()) model->destroy();
    // This sequence moves the camera, not the hero, so it is stopped here explicitly.
    if (cameraMovePosSeq) cameraMovePosSeq->kill(false);
}

// doDead and movePos return at once when this is false. Since doDead itself sets dead and the
// pause, a second touch cannot announce a second game over.
bool GamePlayerChallengeVedIdov::canRuning() const {
    return M::bStart && !M::bPause && M::bRunNodeLoaded && !dead && !bEnd;
}

void GamePlayerChallengeVedIdov::customUpdate() {
    weaponStep();
    RunUtil::snapLocalZ(object());
    followCameraHeight();
}

void GamePlayerChallengeVedIdov::followCameraHeight() {
    engine::Camera* cam = mainCamera.get();
    if (cam && canRuning()) RunHero::followCameraHeight(object(), cam->object());
}

// ---- movement and walls

float GamePlayerChallengeVedIdov::moveTarget(float x, float pixelDelta, bool fixed, int flag, float centerW) {
    // The limits are [-7, 7]; a fixed direction narrows one side. From x = 1 a delta of 16 pixels
    // gives 1 - 2 = -1, but with fixed, flag 1 and centerW 0.5 the range is [0.5, 7] and the
    // result 0.5. centerW must not exceed 7, or the lower limit passes the upper one and
    // std::clamp is undefined.
    float lo = -kBound, hi = kBound;
    if (fixed) {
        if (flag > 0)
            lo = centerW;
        else
            hi = -centerW;
    }
    return std::clamp(x + pixelDelta * kPixelToLocal, lo, hi);
}

float GamePlayerChallengeVedIdov::moveRequest() const {
    bool moving = moveTween_ && moveTween_->isActive() && !moveTween_->isComplete();
    return moving ? moveEndX_ : object()->localPosition().x;
}

void GamePlayerChallengeVedIdov::movePos(float pixelDelta) {
    if (!canRuning()) return;
    SceneObject* obj = object();
    // Must be read before the kill below, because moveRequest looks at whether the old tween is
    // still active. With the hero at 1 on its way to 3, a delta of -8 pixels adds 1 to the 3 and
    // heads for 4, not for 2.
    float from = moveRequest();
    engine::Tweens::kill(obj);
    float endX = moveTarget(from, pixelDelta, bFixMoveXDir, fixMoveXDirFlag, fixMoveCenterW);
    moveEndX_ = endX;
    moveTween_ = engine::SceneTweens::localMoveX(obj, endX, 0.1f);
    engine::Camera* cam = mainCamera.get();
    if (!cam) return;
    SceneObject* c = cam->object();
    engine::Tweens::kill(c);
    auto seq = engine::Tweens::sequence();
    // A sequence belongs to no object by itself; the target lets the kill above find it on the
    // next drag, so two glides don't pull the camera at once.
    seq->setTarget(c);
    auto move = engine::SceneTweens::localMoveX(c, endX, 0.8f);
    move->setEase(engine::Ease::OutQuart);
    seq->append(move);
    cameraMovePosSeq = seq;
}

void GamePlayerChallengeVedIdov::onTriggerEnter(engine::Collider& other) {
    SceneObject* o = other.object();
    // The pass wall only reports a small stage passed and never reaches the wall rules below. For
    // anything else HeroWalls decides, and a true result means a death that still allows a revive.
    if (engine::Layers::layerToName(o->layer()) == "challengePassWall") {
        KVEventDispatcher::DispatchEvent(MSG::GAME_PASS_SMALL_STAGE_CHALLENGE);
        return;
    }
    if (HeroWalls::enter(*this, object(), o, object()->localPosition().x)) doDead(false);
}

void GamePlayerChallengeVedIdov::onTriggerExit(engine::Collider& other) { HeroWalls::exit(*this, other.object()); }

// ---- death and revive

void GamePlayerChallengeVedIdov::doColliderObstacle(Ball* ball, bool bNoRevive) {
    if (bFlying) return;
    // Remembered before the death so that onRevive can strike down the ball that killed the hero.
    // A flying hero ignores the contact altogether.
    killObj = BallRef(ball);
    doDead(bNoRevive);
}

void GamePlayerChallengeVedIdov::doDead(bool bNoRevive) {
    if (!canRuning()) return;
    // Both flags are raised before the message goes out, so handlers that run during the dispatch
    // already see a dead hero and a paused run.
    dead = true;
    M::bPause = true;
    engine::Tweens::kill(object());
    deathWeapons();
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{true, false, numCoin, bNoRevive});
    RunFeedback::playSound("10003");
}

void GamePlayerChallengeVedIdov::showPooledEffect(const std::string& path, const glm::vec3& pos, float seconds) {
    // The effect may outlast the hero, so its parent is looked up through a weak reference that
    // yields null once the hero is gone.
    engine::WeakRef<GamePlayerChallengeVedIdov> self(this);
    EffectPool::show(
        path, this, [self]() { return self ? self->object() : nullptr; }, {pos, false, false, 0}, seconds);
}

void GamePlayerChallengeVedIdov::onRevive() {
    // Only a dead hero comes back: a stray revive must not strike balls mid-run.
    if (!dead) return;
    glm::vec3 p = object()->position();
    showPooledEffect(WORD_REVIVE, p + glm::vec3(0, 4, 0), 3);
    showPooledEffect(FX_REVIVE, p, 3);
    // Hurting a ball by exactly its remaining hit points takes them all; the null bullet says that
    // no projectile did it.
    if (Ball* k = killObj.get()) k->doHurt(k->hp(), k->object()->position(), nullptr);
    // Works on a copy, because the message of a dead ball removes entries from the member list and
    // would upset a loop running over it. Balls destroyed meanwhile come back null and are
    // skipped.
    auto list = reviveCanHurtEnemyList;
    for (auto& r : list)
        if (Ball* b = r.get()) b->doHurt(b->hp(), b->object()->position(), nullptr);
    RunFeedback::playSound("10054");
    // The hero returns with 30 percent of the base hit points, rounded down: a base of 105 gives
    // 31.
    hpNum = static_cast<int>(std::floor(static_cast<float>(M::getBaseHpNum()) * 0.3f));
    refreshHpNum();
    // Cleared before the weapons and the resume message, so that whatever reacts to them finds a
    // living hero. canRuning also waits for the manager's pause, which no line here clears
    // directly.
    dead = false;
    reviveWeapons();
    KVEventDispatcher::DispatchEventImm(MSG::GAME_RESUME_CHALLENGE);
}

// ---- numbers

void GamePlayerChallengeVedIdov::refreshHpNum() {
    // The number object is optional, and of its two possible displays the text mesh is tried
    // first.
    SceneObject* n = numberScript.get();
    if (!n) return;
    if (auto* text = n->getComponent<engine::TextMesh>())
        text->text = std::to_string(hpNum);
    else if (auto* digits = n->getComponent<CustomNumberScript>())
        digits->numberValue = std::to_string(hpNum);
}

void GamePlayerChallengeVedIdov::refreshBulletPower() {
    float ratio = VedIdovWeapons::atkRatio();
    int level = mItem::Inst ? mItem::Inst->getItemAmount("12") : 1;
    const auto* p = db::get_challenge_bullet_power_level_db(std::to_string(level));
    const auto* row = VedIdovWeapons::levelRow(M::bulletId);
    // Rounded down once, after all factors: ratio 1.5, atkNum 10, power ratio 1.25 and row power 1
    // make 18.75, so 18. A missing table row counts as factor 1, and without an item store the
    // level is taken as 1.
    bulletPower = static_cast<int>(std::floor(ratio * static_cast<float>(atkNum) * (p ? p->basePowerRatio : 1.0f) *
                                              (row ? row->power : 1.0f)));
}

// ---- the arena's weapon numbers

using P = ArenaHeroPolicy;

int P::level(int w) { return M::getBulletLevel(w); }

void P::lower(int w) { M::reduceBulletLevel(w); }

const Row* P::levelRow(int w) { return VedIdovWeapons::levelRow(w); }

float P::interval(int w, int rateLevel) { return VedIdovWeapons::interval(w, rateLevel); }

float P::range(int w, int rangeLevel) { return VedIdovWeapons::range(w, rangeLevel); }

int P::baseWeapon() { return M::bulletId; }

int P::reward() { return M::rewardBulletNum; }

bool P::paused() { return M::bPause; }

void P::holdPause() { M::holdPause(); }

void P::releasePause() { M::releasePause(); }

// Unlike canRuning this doesn't ask for dead or bEnd, so ghosts may go on after a big stage is
// passed, until the run is paused.
bool P::ghostsMayRun() { return M::bStart && !M::bPause && M::bRunNodeLoaded; }

int P::volleyPower(int atkNum, int bulletId) { return VedIdovWeapons::volleyPower(atkNum, bulletId); }

int P::volleyCount(int bulletNum) { return bulletNum; }

int P::areaHurt(int, int atkNum) {
    // Rounding happens twice and the order matters: ratio 1.5 and atkNum 3 give 4.5, so 4, and a
    // hat factor of 2 makes 8, where a single rounding at the end would give 9. The weapon index
    // is ignored.
    int base = static_cast<int>(std::floor(VedIdovWeapons::atkRatio() * static_cast<float>(atkNum)));
    return floorTimes(ChallengeWeapons::hatFactor(), base);
}

// The row plays no part, and the 6 has no effect on the result since areaHurt ignores its first
// argument.
int P::orbPower(const Row&, int atkNum) { return areaHurt(6, atkNum); }

std::vector<float> P::popTurns(int n) {
    bool plus = Tools::randomEnable(50);
    std::vector<float> turns;
    // Three beams get 45, 45, -45; a single beam gets 45 or -45 by the draw, which is made for any
    // n but counts only at 1. With n = 0 the list is empty.
    for (int k = 0; k < n; ++k) turns.push_back(n == 1 ? (plus ? 45.0f : -45.0f) : (k == n - 1 ? -45.0f : 45.0f));
    return turns;
}

bool P::alive(Ball* e) { return e->hp() > 0; }

// ---- unequip

void GamePlayerChallengeVedIdov::onUnequip(const EquipLevel& piece) {
    // A piece without a table row takes nothing off; the numbers are still reset below.
    if (const auto* e = db::get_challenge_equip_db(std::to_string(piece.equipId))) {
        dropPiece(*e);
        // The arena never applied the rate bonus of a piece: the table takes it off all the same.
        if ((e->type == 2 || e->type == 6) && e->addShootRateLevel > 0) bulletRateLevel -= e->addShootRateLevel;
    }
    resetNumbers();
}

// ---- handlers without an arena sender

void GamePlayerChallengeVedIdov::onSuperGun() {
    bSuperGun = true;
    loadBullet(SUPER_GUN_BULLET, object());
    const auto* stage = db::get_challenge_stage_db(M::curStageId);
    // As in every mode: the super gun is at least as strong as the hero was.
    if (stage) bulletPower = std::max(bulletPower, stage->superGunPower);
    GamePlayerAddPowerData data;
    data.allPower = bulletPower;
    data.bChangeNumAtOnce = true;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_BULLET_POWER_CHANGE_CHALLENGE, data);
}

void GamePlayerChallengeVedIdov::onRoleBulletChanged(int id) {
    // A repeated id would only reload the same projectile, so it ends here.
    if (id == bulletId) return;
    M::setBulletId(id);
    bulletId = id;
    std::string prefab = bulletPrefab(id);
    if (!prefab.empty()) loadBullet(prefab, object());
}

void GamePlayerChallengeVedIdov::onRoleBaseBulletChanged(const std::string& id) {
    const auto* row = db::get_follower_db(id);
    if (!row) return;
    Kit::addGhost(this, row->prefabFollow);
}

void GamePlayerChallengeVedIdov::onRightWayStart() {
    bYuJianFlying = true;
    for (int w = 1; w <= 6; ++w) M::addBulletLevel(w, true);
    if (SceneObject* sword = feijian.get()) {
        // The sword shows without being able to hit: its box colliders stay off until
        // onBecomeJinXian turns them on. The search includes inactive children, as the sword isn't
        // active yet.
        for (auto* c : sword->getComponentsInChildren<engine::BoxCollider>(true)) c->setEnabled(false);
        // Shrunk to nothing before it is activated, so it grows into view up to half size instead
        // of appearing at its old size.
        sword->setLocalScale(glm::vec3(0));
        sword->setActive(true);
        engine::SceneTweens::scale(sword, 0.5f, 0.5f);
    }
    engine::SceneTweens::localMoveAxis(object(), 1, object()->position().y + 0.5f, 0.1f);
    playRoleIdleAni();
    if (M::roleLevel > 0) addGuaJian();
}

void GamePlayerChallengeVedIdov::onBecomeJinXian() {
    // Set even when there is no sword to enlarge.
    bJinXian = true;
    SceneObject* sword = feijian.get();
    if (!sword) return;
    for (auto* c : sword->getComponentsInChildren<engine::BoxCollider>(true)) c->setEnabled(true);
    engine::SceneTweens::scale(sword, 1.0f, 1.0f);
}

void GamePlayerChallengeVedIdov::onPassBigStage() {
    // Stops canRuning at once, so the hero can't die in the second before the result is sent.
    bEnd = true;
    // Copied now, so the result carries the coins held when the stage was passed and the timer
    // needs nothing from the hero.
    int coins = numCoin;
    Timer::callLater(1.0f, [coins]() {
        KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{false, true, coins, false});
    }, object());
}

void GamePlayerChallengeVedIdov::onRoleLevelPoint(int added) {
    if (bFlying) return;
    GamePlayerAddRoleLevelPointData data;
    data.addPoint = added;
    // The total is read from the manager as it stands; this handler adds nothing to it and only
    // passes the gain on for display.
    data.allPoint = M::roleLevelPoint;
    data.hitPos = object()->position();
    data.camera = mainCamera.get();
    KVEventDispatcher::DispatchEventImm(MSG::GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE, data);
}

// ---- operations nothing in an arena run calls

void GamePlayerChallengeVedIdov::doBeHit() {
    if (!canRuning()) return;
    // Unlike doDead this leaves the manager's pause alone and delays the game over: 0.3 s until
    // the jump, then 0.5 s more, so it is sent 0.8 s after the hit, halfway through the 1 s jump.
    dead = true;
    engine::Tweens::kill(object());
    engine::WeakRef<GamePlayerChallengeVedIdov> self(this);
    Timer::callLater(0.3f, [self]() {
        GamePlayerChallengeVedIdov* me = self.get();
        // The hero may be gone by the time the timer fires.
        if (!me) return;
        engine::SceneTweens::localJumpBy(me->object(), glm::vec3(0, 0, 3), 0.5f, 3, 1.0f);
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

void GamePlayerChallengeVedIdov::addPower(int num, const glm::vec3& hitPos) {
    addPowerSending(MSG::GAME_BULLET_POWER_CHANGE_CHALLENGE, num, hitPos);
}

void GamePlayerChallengeVedIdov::refreshGunByBullet() {
    if (bSuperGun) return;
    const auto* base = db::get_challenge_bullet_power_db(std::to_string(mItem::Inst ? mItem::Inst->getItemAmount("12") : 1));
    int d = bulletPower - (base ? base->basePower : 0);
    const auto* stage = db::get_challenge_stage_db(M::curStageId);
    const auto* gun = stage ? db::get_gun_db(stage->gunDbId) : nullptr;
    if (!gun) return;
    // The upper threshold is tested first. With thresholds 10 and 30, a surplus of 9 is level 1,
    // 10 to 29 is level 2, and 30 or more is level 3.
    int level = d >= gun->gunLevel2 ? 3 : (d < gun->gunLevel1 ? 1 : 2);
    // The level only climbs; a later loss of power neither lowers it nor plays the sound.
    if (level > gunLevel_) {
        gunLevel_ = level;
        RunFeedback::playSound("10009");
    }
}

void GamePlayerChallengeVedIdov::addHpNum(int n) {
    // n may be negative. The sum isn't clamped, and reaching zero doesn't trigger a death from
    // here.
    hpNum += n;
    refreshHpNum();
}

void GamePlayerChallengeVedIdov::doJump() {
    if (auto* body = object()->getComponent<engine::RigidBody>()) body->addImpulse(glm::vec3(0, 10, 0));
}
