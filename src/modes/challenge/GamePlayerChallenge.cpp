/*
 * Carries the hero through a challenge run: it takes base hit points and attack from the run
 * manager, follows their changes over the event bus, and ends the run in death or victory.
 * canRuning is the shared gate for stepping, steering and dying, so a paused, dead or finished
 * hero ignores all three. The ways to end, doDead, doBeHit, failRun and onStageWon, set dead or
 * bEnd before the game over message goes out, which shuts that gate first.
 */
#include "modes/challenge/GamePlayerChallenge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/challenge/ChallengeWeapons.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/GamePlayerAddRoleLevelPointData.h"
#include "modes/shared/HeroWalls.h"
#include "modes/shared/KnockBack.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunFollower.h"
#include "modes/shared/RunState.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/ScenePool.h"
#include "modes/shared/SteerPad.h"
#include "modes/shared/VolleyShooter.h"
#include "ui/common/CustomNumberScript.h"

using engine::SceneObject;

void GamePlayerChallenge::start() {
    triggerDoorInterval = 0.5f;
    poolKeyFamily = GameBulletChallenge::kPoolFamily;
    bulletId = 0;
    if (SceneObject* shadow = customShadowObject.get()) shadow->setActive(!RunUtil::mainLightCastsShadows());
    // The revive area, the sword and the weapon boxes report to themselves, never as the hero.
    RunUtil::giveChildCollidersOwnBodies(object());
    hpNum = mgrChallengeGame::getBaseHpNum();
    // refreshBulletPower further down works from this attack, so it must be read first.
    atkNum = mgrChallengeGame::getBaseAtkNum();
    loadEquippedWeaponEff();
    using Bus = KVEventDispatcher;
    Bus::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& d) { onItemChange(d); });
    Bus::RegisterEvent(MSG::MSG_ROLE_LEVEL_CHANGED_CHALLENGE, this,
                       [this](const std::any&) { onRoleLevelChanged(); });
    Bus::RegisterEvent(MSG::MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE, this,
                       [this](const std::any&) { refreshBulletPower(); });
    Bus::RegisterEvent(MSG::MSG_EQUIP_LEVEL_CHANGE_CHALLENGE, this, [this](const std::any&) {
        atkNum = mgrChallengeGame::getBaseAtkNum();
        hpNum = mgrChallengeGame::getBaseHpNum();
        refreshHpNum();
    });
    Bus::RegisterEvent(BASE_MSG::MSG_REVIVE_CHALLENGE, this, [this](const std::any&) { onRevive(); });
    Bus::RegisterEvent(MSG_PAUSE_GAME_OVER_CHALLENGE, this, [this](const std::any&) {
        // A give-up has no killer: a later revive strikes no old enemy.
        killObj = {};
        doDead(true);
    });
    Bus::RegisterEvent(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE, this,
                       [this](const std::any&) { onWrongWay(); });
    Bus::RegisterEvent(BASE_MSG::MSG_RIGHT_WAY_START_CHALLENGE, this,
                       [this](const std::any&) { onRightWay(); });
    Bus::RegisterEvent(MSG::GAME_START_CHALLENGE, this, [this](const std::any&) { playRoleMoveAni(); });
    Bus::RegisterEvent(MSG::GAME_OVER_CHALLENGE, this, [this](const std::any&) { playRoleIdleAni(); });
    Bus::RegisterEvent(MSG::GAME_RESTART_CHALLENGE, this, [this](const std::any&) { playRoleIdleAni(); });
    Bus::RegisterEvent(MSG::GAME_ShAKE_CAMERA, this, [](const std::any&) {});
    Bus::RegisterEvent(MSG::GAME_SUPER_GUN, this, [this](const std::any&) { onSuperGun(); });
    Bus::RegisterEvent(MSG::MSG_ROLE_BULLET_CHANGED, this,
                       [this](const std::any& d) { onRoleBulletChanged(d); });
    Bus::RegisterEvent(MSG::MSG_ROLE_BASE_BULLET_CHANGED, this, [this](const std::any& d) {
        if (const auto* row = db::get_follower_db(RunUtil::textPayload(d)))
            RunFollower::spawnBeside(this, row->prefabFollow);
    });
    Bus::RegisterEvent(MSG::MSG_ROLE_HP_CHANGE_CHALLENGE, this,
                       [this](const std::any& d) { addHpNum(eventValue<int>(d, 0)); });
    Bus::RegisterEvent(GameObstacleHitChallenge::MSG_OBSTACLE_ITEM_DEAD_CHALLENGE, this,
                       [this](const std::any& d) { removeEnemy(reviveCanHurtEnemyList, d, true); });
    Bus::RegisterEvent(MSG::MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE, this, [this](const std::any& d) {
        // While flying the gain is not announced; a later message carries the manager's whole
        // total beside its own gain.
        if (bFlying) return;
        GamePlayerAddRoleLevelPointData data;
        data.allPoint = mgrChallengeGame::roleLevelPoint;
        data.addPoint = eventValue<int>(d, 0);
        data.hitPos = object()->position();
        data.camera = mainCamera.get();
        KVEventDispatcher::DispatchEventImm(MSG::GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE, data);
    });
    Bus::RegisterEvent(MSG::GAME_PASS_BIG_STAGE_CHALLENGE, this, [this](const std::any&) { onStageWon(); });
    Bus::RegisterEvent(GameReviveHurtBox::MSG_ENTER, this, [this](const std::any& d) {
        if (auto* e = eventValue<GameObstacleHitChallenge*>(d, nullptr))
            reviveCanHurtEnemyList.emplace_back(e);
    });
    Bus::RegisterEvent(GameReviveHurtBox::MSG_EXIT, this,
                       [this](const std::any& d) { removeEnemy(reviveCanHurtEnemyList, d, false); });
    Bus::RegisterEvent(BASE_MSG::MSG_LOAD_RUN_NODE_COMPLETE_CHALLENGE, this, [this](const std::any&) {
        if (auto* body = object()->getComponent<engine::RigidBody>()) body->setKinematic(false);
    });
    registerWeaponEvents();
    registerEquipEvents();
    loadSwordModels();
    refreshBulletPower();
    addOwned(mgrChallengeGame::bulletId);
    std::string prefab = bulletPrefab(mgrChallengeGame::bulletId);
    if (!prefab.empty()) loadBullet(prefab, object());
    addRoundEff();
    // The camera's height over the hero is measured once, from where both stand at the start.
    if (engine::Camera* cam = mainCamera.get())
        cameraWithPlayerOffsetPosY = cam->object()->position().y - object()->position().y;
    refreshRoleShape();
    refreshHpNum();
}

// The list gains an entry per enter message, so an enemy that entered twice stands in it twice.
// With all false an exit takes out one entry and the other keeps the enemy listed; with all true a
// death takes out both. Entries whose enemy is gone are dropped on the way.
void GamePlayerChallenge::removeEnemy(std::vector<engine::WeakRef<GameObstacleHitChallenge>>& list,
                                      const std::any& d, bool all) {
    auto* e = eventValue<GameObstacleHitChallenge*>(d, nullptr);
    for (auto it = list.begin(); it != list.end();) {
        if (it->get() == e || !*it) {
            bool match = it->get() == e;
            it = list.erase(it);
            if (match && !all) return;
        } else {
            ++it;
        }
    }
}

void GamePlayerChallenge::onDestroy() {
    KVEventDispatcher::RemoveEvent(this);
    if (SceneObject* model = roleObject.get()) model->destroy();
    roleObject.reset();
}

bool GamePlayerChallenge::canRuning() const {
    return mgrChallengeGame::runState().canMove() && mgrChallengeGame::bRunNodeLoaded && !dead && !bEnd;
}

void GamePlayerChallenge::customUpdate() {
    if (!canRuning()) return;
    weaponStep();
    SceneObject* obj = object();
    glm::vec3 p = obj->localPosition();
    // Only local z is pinned to 0, so a push cannot carry the hero along that axis; x and y stay
    // with steering and jumps.
    if (p.z != 0) obj->setLocalPosition(glm::vec3(p.x, p.y, 0));
}

void GamePlayerChallenge::addHpNum(int deltaHpNum) {
    // No death test is made here: an enemy kills through doColliderObstacle, whatever this number
    // becomes.
    hpNum += deltaHpNum;
    refreshHpNum();
}

void GamePlayerChallenge::refreshHpNum() {
    if (CustomNumberScript* n = numberScript.get()) n->numberValue = std::to_string(hpNum);
}

void GamePlayerChallenge::addCoin(int num, const glm::vec3& hitPos) {
    addCoinSending(MSG::GAME_STAGE_COIN_CHANGE_CHALLENGE, num, hitPos);
}

void GamePlayerChallenge::addPower(int num, const glm::vec3& hitPos) {
    addPowerSending(MSG::GAME_BULLET_POWER_CHANGE_CHALLENGE, num, hitPos);
}

void GamePlayerChallenge::onTriggerEnter(engine::Collider& other) {
    SceneObject* o = other.object();
    if (engine::Layers::layerToName(o->layer()) == "challengePassWall") {
        auto seen = std::find_if(passedWalls_.begin(), passedWalls_.end(),
                                 [o](const engine::WeakRef<SceneObject>& w) { return w.get() == o; });
        // A wall already passed is ignored, so touching it again cannot raise the small stage
        // twice. The counter goes up before the message, so listeners read the new stage.
        if (seen != passedWalls_.end()) return;
        passedWalls_.emplace_back(o);
        mgrChallengeGame::smallStageId += 1;
        KVEventDispatcher::DispatchEvent(MSG::GAME_PASS_SMALL_STAGE_CHALLENGE);
        return;
    }
    if (HeroWalls::enter(*this, object(), o, object()->localPosition().x)) {
        // A wall death has no killer: a later revive strikes no old enemy.
        killObj = {};
        doDead(false);
    }
}

void GamePlayerChallenge::onTriggerExit(engine::Collider& other) { HeroWalls::exit(*this, other.object()); }

void GamePlayerChallenge::movePos(float localX) {
    if (canRuning()) HeroWalls::steer(*this, object(), localX);
}

void GamePlayerChallenge::doColliderObstacle(GameObstacleHitChallenge* enemy) {
    // A flying hero is not killed by contact, and killObj stays as it was.
    if (bFlying) return;
    // Set before doDead, because the game over message goes out inside that call and its listeners
    // should find the killer in place.
    killObj = engine::WeakRef<GameObstacleHitChallenge>(enemy);
    doDead(false);
}

// Takes effect once per life: the gate needs a living, unpaused hero, and dead and bPause are set
// before anything else, so a second call made by a listener returns at once. Tweens are stopped
// and deathWeapons is run before the message, so listeners find that already done.
void GamePlayerChallenge::doDead(bool bNoRevive) {
    if (!canRuning()) return;
    dead = true;
    mgrChallengeGame::bPause = true;
    engine::Tweens::kill(object());
    deathWeapons();
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE,
                                        GameEndData{true, false, numCoin, bNoRevive});
    RunFeedback::playSound("10003");
}

void GamePlayerChallenge::onStageWon() {
    if (bEnd) return;
    // Closes canRuning and failRun for the second before the message, so the hero can no longer
    // lose a won stage. The coins are counted as of now.
    bEnd = true;
    int coins = numCoin;
    // The win goes out whatever happens to the hero in that second.
    Timer::callLater(1.0f, [coins]() {
        KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{false, true, coins, false});
    });
}

void GamePlayerChallenge::doBeHit() {
    if (!canRuning()) return;
    // Set now although the message waits for the knock back to end, so no second death can start
    // meanwhile. Unlike doDead this leaves bPause alone, and the callback copies the coins so that
    // it does not need the hero.
    dead = true;
    engine::Tweens::kill(object());
    int coins = numCoin;
    KnockBack::play(object(), [coins]() {
        KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{true, false, coins, false});
        RunFeedback::playSound("10003");
    });
}

void GamePlayerChallenge::refreshGunByBullet() {
    if (bSuperGun) return;
    const auto* power =
        db::get_challenge_bullet_power_db(std::to_string(mItem::Inst ? mItem::Inst->getItemAmount("12") : 0));
    // The look follows the power gained over the base of the item's level, not the total. With a
    // base of 10 and limits of 5 and 12, a power of 14 gives look 1, 17 gives 2 and 22 gives 3;
    // without a gun row it is 1.
    int gain = bulletPower - (power ? power->basePower : 0);
    const auto* stage = db::get_challenge_stage_db(mgrChallengeGame::curStageId);
    const auto* gun = stage ? db::get_gun_db(stage->gunDbId) : nullptr;
    int look = gun && gain >= gun->gunLevel2 ? 3 : (!gun || gain < gun->gunLevel1 ? 1 : 2);
    // The look only climbs here: power lost later does not bring back an earlier one, and the
    // sound marks a step up.
    if (look > curGunLevel) {
        curGunLevel = look;
        RunFeedback::playSound("10009");
    }
}

void GamePlayerChallenge::onSuperGun() {
    // From here on refreshGunByBullet returns at once, so power no longer changes the look.
    bSuperGun = true;
    loadBullet("Assets/Game/res/prefab/map/bullet3.prefab", object());
    // A missing stage row leaves the power as it was, and the message then carries that.
    if (const auto* stage = db::get_challenge_stage_db(mgrChallengeGame::curStageId))
        bulletPower = stage->superGunPower;
    GamePlayerAddPowerData d;
    d.allPower = bulletPower;
    d.bChangeNumAtOnce = true;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_BULLET_POWER_CHANGE_CHALLENGE, d);
}

void GamePlayerChallenge::onRoleBulletChanged(const std::any& data) {
    int id = 0;
    // Text that is no number and the weapon already held are both ignored, so a repeated message
    // does not reload the projectile.
    if (!RunUtil::parseInt(RunUtil::textPayload(data), id) || id == bulletId) return;
    mgrChallengeGame::setBulletId(id);
    bulletId = id;
    std::string prefab = bulletPrefab(id);
    if (!prefab.empty()) loadBullet(prefab, object());
}

void GamePlayerChallenge::doJump() {
    if (auto* body = object()->getComponent<engine::RigidBody>()) body->addImpulse(glm::vec3(0, 10, 0));
}

// Does not ask canRuning, so it can end a run that is paused or whose road is not loaded, where
// doDead would do nothing. The last field is true: no revive, as with a give-up.
void GamePlayerChallenge::failRun() {
    if (dead || bEnd) return;
    dead = true;
    mgrChallengeGame::bPause = true;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{true, false, numCoin, true});
}

// The power is set, not added to, so whatever else had changed bulletPower is overwritten.
void GamePlayerChallenge::refreshBulletPower() {
    bulletPower = ChallengeWeapons::baseDamage(mgrChallengeGame::bulletId, atkNum);
}

void GamePlayerChallenge::onItemChange(const std::any& data) {
    // Item "12" is the bullet power level: power and attack move, the hit points stay as they are.
    if (RunUtil::isItemChange(data, "12")) {
        refreshBulletPower();
        atkNum = mgrChallengeGame::getBaseAtkNum();
    } else if (RunUtil::isItemChange(data, "40")) {
        // Unlike item "12", this one also sets the hit points back to the manager's base value.
        refreshBulletPower();
        hpNum = mgrChallengeGame::getBaseHpNum();
        refreshHpNum();
        atkNum = mgrChallengeGame::getBaseAtkNum();
    }
}
