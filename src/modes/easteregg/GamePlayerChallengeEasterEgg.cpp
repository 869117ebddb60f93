/*
 * Runs the bonus hero from its set-up to the end of the run. Each update tries a shot, while
 * steering, camera and deaths first ask canRuning(). Gates change the hero directly or by events,
 * which start() registers and onDestroy() removes. Death, a knock-back and a finished flight each
 * lead to MSG_EASTER_EGG_GAME_OVER. The role level, bullet id and stage are kept in the manager,
 * which followers and pillars read too, so a new bullet id has to be set there as well as on the
 * hero.
 */
#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "modes/easteregg/BonusResult.h"
#include "modes/easteregg/GameFollowerChallengeEasterEgg.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/HelpNpcReward.h"
#include "modes/shared/HelpNpcSuccessParam.h"
#include "modes/shared/HeroWalls.h"
#include "modes/shared/HeroWords.h"
#include "modes/shared/KnockBack.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunFollower.h"
#include "modes/shared/RunState.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/StageLimit.h"
#include "modes/shared/SteerPad.h"
#include "modes/shared/WeaponDaoShi.h"

using engine::SceneObject;
using Mgr = mgrChallengeEasterEggGame;

// A lastTriggerDoorTime of -1000 puts the last door far in the past: at time 0 the gap is 1000 s,
// well over the 0.5 s interval set in start().
GamePlayerChallengeEasterEgg::GamePlayerChallengeEasterEgg() {
    // Its first door counts at once.
    lastTriggerDoorTime = -1000;
    bulletPower = 10;
    bulletId = 1;
    // The bonus hero fires the followers' turns from one point.
    fan = &VolleyPattern::forSquadInLine;
    poolKeyFamily = kPoolFamily;
}

void GamePlayerChallengeEasterEgg::start() {
    triggerDoorInterval = 0.5f;
    // The custom shadow replaces a real one, so it shows only when the main light casts none;
    // otherwise the hero would have two.
    if (SceneObject* shadow = customShadowObject.get()) shadow->setActive(!RunUtil::mainLightCastsShadows());
    // The manager's bullet id is static and outlives a hero, so it goes back to 1 here. Followers
    // start with it, and a new follower's row is chosen by it.
    Mgr::setBulletId(1);
    bulletId = 1;
    refreshRoleShape();
    using Bus = KVEventDispatcher;
    Bus::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [](const std::any&) {});
    Bus::RegisterEvent(MSG::GAME_SUPER_GUN, this, [](const std::any&) {});
    Bus::RegisterEvent(BASE_MSG::MSG_EASTER_EGG_ROLE_LEVEL_CHANGED_CHALLENGE, this,
                       [this](const std::any&) { onRoleLevelChanged(); });
    Bus::RegisterEvent(BASE_MSG::MSG_EASTER_EGG_ROLE_BULLET_CHANGED_CHALLENGE, this,
                       [this](const std::any& d) { onRoleBulletChanged(d); });
    Bus::RegisterEvent(BASE_MSG::MSG_EASTER_EGG_ROLE_BASE_BULLET_CHANGED_CHALLENGE, this,
                       [this](const std::any&) { onNewFollower(); });
    Bus::RegisterEvent(BASE_MSG::MSG_EASTER_EGG_GAME_START, this,
                       [this](const std::any&) { playRoleMoveAni(); });
    Bus::RegisterEvent(BASE_MSG::MSG_EASTER_EGG_GAME_OVER, this,
                       [this](const std::any&) { playRoleIdleAni(); });
    Bus::RegisterEvent(MSG::GAME_RESTART, this, [this](const std::any&) { playRoleIdleAni(); });
    Bus::RegisterEvent(MSG::GAME_ShAKE_CAMERA, this,
                       [this](const std::any&) { RunUtil::playAnim(roleObject.get(), "atk"); });
    Bus::RegisterEvent(BASE_MSG::MSG_HELP_NPC_SUCCESSED, this, [this](const std::any& d) { onHelpNpc(d); });

    // The template arrives through a load, and tryShoot() holds fire while bulletPerfab is unset.
    std::string prefab = bulletPrefab(bulletId);
    if (!prefab.empty()) loadBullet(prefab, object());
    if (Mgr::ballStage()) {
        if (SceneObject* ring = basketballRoot.get()) ring->setActive(true);
        basketballRotate();
    }
    // The height gap between camera and hero as the template places them: a camera at y 8 over a
    // hero at 0.5 gives 7.5. It is taken before the body is handed to gravity below, which can
    // change the hero's height.
    if (engine::Camera* cam = mainCamera.get())
        cameraWithPlayerOffsetPosY = cam->object()->position().y - object()->position().y;
    // This sets gravity for the whole physics world, not for the hero alone. The body must stop
    // being kinematic for gravity and the jump impulse to move it.
    engine::PhysicsWorld::instance().setGravity(glm::vec3(0, -15, 0));
    if (auto* body = object()->getComponent<engine::RigidBody>()) body->setKinematic(false);
}

// The handlers registered in start() capture a raw this, so they must be removed before the hero
// is gone.
void GamePlayerChallengeEasterEgg::onDestroy() {
    KVEventDispatcher::RemoveEvent(this);
    if (SceneObject* r = roleObject.get()) r->destroyImmediate();
}

// The common condition for steering, the camera and both ways of being struck down. Flying is not
// part of it, so a flying hero can still be steered; the obstacle check looks at bFlying itself.
bool GamePlayerChallengeEasterEgg::canRuning() const { return Mgr::runState().canMove() && !dead && !bEnd; }

void GamePlayerChallengeEasterEgg::customUpdate() {
    tryShoot();
    RunUtil::snapLocalZ(object());
}

// Runs after the frame's updates, so the camera follows the height the hero has reached in this
// frame.
void GamePlayerChallengeEasterEgg::lateUpdate() {
    if (!canRuning()) return;
    if (engine::Camera* cam = mainCamera.get()) followCameraHeight(object(), cam->object());
}

// A true result from HeroWalls::enter() means the touch is fatal.
void GamePlayerChallengeEasterEgg::onTriggerEnter(engine::Collider& other) {
    if (HeroWalls::enter(*this, object(), other.object(), object()->localPosition().x)) doDead();
}

void GamePlayerChallengeEasterEgg::onTriggerExit(engine::Collider& other) {
    HeroWalls::exit(*this, other.object());
}

void GamePlayerChallengeEasterEgg::movePos(float localX) {
    if (canRuning()) HeroWalls::steer(*this, object(), localX);
}

void GamePlayerChallengeEasterEgg::addPower(int num, const glm::vec3& hitPos) {
    addPowerSending(BASE_MSG::GAME_BULLET_POWER_CHANGE_EASTER_EGG_CHALLENGE, num, hitPos);
}

void GamePlayerChallengeEasterEgg::addCoin(int num, const glm::vec3& hitPos) {
    addCoinSending(MSG::GAME_STAGE_COIN_CHANGE, num, hitPos);
}

// In flight the hero passes obstacles unharmed.
void GamePlayerChallengeEasterEgg::doColliderObstacle() {
    if (!bFlying) doDead();
}

void GamePlayerChallengeEasterEgg::doEnd() {
    bEnd = true;
    playRoleIdleAni();
}

// Setting dead makes canRuning() false, so a second fatal touch in the same run does nothing and
// only one result screen opens. The tweens are killed so that none goes on moving a dead hero.
void GamePlayerChallengeEasterEgg::doDead() {
    if (!canRuning()) return;
    dead = true;
    engine::Tweens::kill(object());
    playRoleIdleAni();
    int coins = numCoin;
    // The game-over event waits until the result screen closes. The coins are copied into the
    // callback, which therefore needs no living hero. The role level is reset after the event, so
    // handlers run by it still see the level reached.
    BonusResult::open(false, coins, [coins]() {
        KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_EASTER_EGG_GAME_OVER,
                                            GameEndData{true, false, coins, false});
        RunFeedback::playSound("10003");
        Mgr::resetRoleLevel();
    });
}

void GamePlayerChallengeEasterEgg::playAddEffect(int effId) {
    std::string sound;
    if (Mgr::ballStage() && db::rixa_db::b_show_tamotamo_sound == 1) sound = "10062";
    if (Mgr::weaponStage()) sound = "10066";
    HeroWords::add(object(), effId, sound);
}

void GamePlayerChallengeEasterEgg::playReduceEffect(int effId) { HeroWords::reduce(object(), effId); }

// ---------------------------------------------------------------- gun

float GamePlayerChallengeEasterEgg::getShootInterval() const {
    return EasterEggFollowerPolicy::interval(bulletRateLevel);
}

float GamePlayerChallengeEasterEgg::getShootRange() const {
    return EasterEggFollowerPolicy::range(bulletRangeLevel);
}

int GamePlayerChallengeEasterEgg::getBulletDandaoIdx() const {
    return EasterEggFollowerPolicy::dandaoIdx(bulletPower);
}

std::string GamePlayerChallengeEasterEgg::bulletPrefab(int id) const {
    const auto* row = db::get_challenge_easter_egg_bullet_db(id);
    if (!row) return {};
    return Mgr::ballStage() ? row->tamoPrefab : row->prefab;
}

// Picks the muzzle for a level, clamped to the list: with three entries, level 5 takes the last
// and level -1 the first. A missing object keeps its slot as null, so the other indices do not
// shift; the shot then leaves from the hero itself, as it does with an empty list.
SceneObject* GamePlayerChallengeEasterEgg::muzzleOf(int level) {
    std::vector<SceneObject*> alive;
    for (auto& m : GunPosArr) alive.push_back(m.get());
    if (alive.empty()) return object();
    size_t i = static_cast<size_t>(std::clamp(level, 0, static_cast<int>(alive.size()) - 1));
    return alive[i] ? alive[i] : object();
}

void GamePlayerChallengeEasterEgg::tryShoot() {
    if (bFlying || dead || !bulletPerfab) return;
    float now = RunUtil::now();
    // The interval has to be checked here because the weapon stage plays its sound and muzzle
    // effect before fireWhenDue(); otherwise they would run on every update between shots.
    if (now - lastShootTime < getShootInterval()) return;
    SceneObject* from = object();
    if (Mgr::weaponStage()) {
        if (bulletId < 5)
            Mgr::playShootBullet1To4Sound();
        else
            Mgr::playShootBullet5Sound();
        from = muzzleOf(Mgr::roleLevel);
        if (WeaponDaoShi* w = roleWeaponDaoShiScript.get()) w->showQiangHuaEff();
    }
    fireWhenDue(from, object()->parent());
}

// ---------------------------------------------------------------- looks and levels

void GamePlayerChallengeEasterEgg::refreshRoleShape() {
    const auto* row = Mgr::getCurrRoleLvData();
    // No level row: the model stays.
    if (!row) return;
    std::string asset = row->prefab;
    if (Mgr::ballStage()) {
        asset = row->tamoPrefab;
        if (SceneObject* ring = basketballRoot.get()) {
            ring->setActive(true);
            // One holder more than the level: level 0 shows holder1, level 2 shows holder1 to
            // holder3. Holders are only switched on here, so earlier ones stay.
            for (int i = 1; i <= Mgr::roleLevel + 1; ++i)
                if (SceneObject* h = ring->findDescendant("holder" + std::to_string(i))) h->setActive(true);
        }
    }
    if (asset.empty()) return;
    // The load may finish after the hero is destroyed, so the callback holds a weak reference and
    // checks it first.
    engine::WeakRef<GamePlayerChallengeEasterEgg> self(this);
    RunAssets::loadTemplate(asset, 0, object(), [self](RunAssets::TemplatePtr t) {
        GamePlayerChallengeEasterEgg* p = self.get();
        if (!p || !t) return;
        // The old model goes only once the new template is in hand, so a failed load leaves the
        // hero with the look it had.
        if (SceneObject* old = p->roleObject.get()) old->destroyImmediate();
        SceneObject* model = RunAssets::instantiate(t, p->object());
        p->roleObject.reset(model);
        // The weapon script sits on the model, so it must be looked up again with each new one; it
        // becomes null when the model has none, and tryShoot() allows for that.
        p->roleWeaponDaoShiScript.reset(model ? model->getComponentInChildren<WeaponDaoShi>(true) : nullptr);
        // A new model does not take over the animation of the old one. Before the start it is left
        // alone, as the game-start event sets it moving.
        if (Mgr::bStart) p->playRoleMoveAni();
    });
}

void GamePlayerChallengeEasterEgg::playRoleMoveAni() {
    std::string state = "move";
    // Only the weapon stage can name its own move animation in the level row; an empty name or a
    // missing row keeps "move".
    if (Mgr::weaponStage())
        if (const auto* row = Mgr::getCurrRoleLvData(); row && !row->weaponMoveAniName.empty())
            state = row->weaponMoveAniName;
    RunUtil::playAnim(roleObject.get(), state);
}

void GamePlayerChallengeEasterEgg::playRoleIdleAni() { RunUtil::playAnim(roleObject.get(), "idle"); }

void GamePlayerChallengeEasterEgg::basketballRootStopRotate() {
    if (SceneObject* ring = basketballRoot.get()) engine::Tweens::kill(ring);
}

// Unlike doDead(), this opens no result screen: the game-over event goes out when the knock-back
// has played, and the role level is reset without waiting for it. If the hero is destroyed
// meanwhile, the callback sends nothing.
void GamePlayerChallengeEasterEgg::doBeHit() {
    if (!canRuning()) return;
    dead = true;
    engine::Tweens::kill(object());
    engine::WeakRef<GamePlayerChallengeEasterEgg> self(this);
    KnockBack::play(object(), [self]() {
        GamePlayerChallengeEasterEgg* p = self.get();
        if (!p) return;
        KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_EASTER_EGG_GAME_OVER,
                                            GameEndData{true, false, p->numCoin, false});
        RunFeedback::playSound("10003");
    });
    Mgr::resetRoleLevel();
}

void GamePlayerChallengeEasterEgg::doFly() {
    bFlying = true;
    if (SceneObject* sword = feijian.get()) {
        // The full size must be read before the scale is set to zero, since it is the size the
        // sword grows back to.
        glm::vec3 full = sword->localScale();
        sword->setActive(true);
        sword->setLocalScale(glm::vec3(0));
        engine::SceneTweens::scale(sword, full, 1.0f);
    }
    HeroWords::show(object(), HeroWords::fx("fx_word_yjktm"), glm::vec3(-1.8f, 2.4f, 0), 0, 1.2f);
    // The flight lasts as long as the coins held and the stage's limit work out to. The same time
    // goes out with the event, so a listener can run in step with the flight.
    float t = StageLimit::flightSeconds(numCoin, StageLimit::limitScore(Mgr::curStageId));
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_STAGE_COIN_PRO_REDUCE, t);
    engine::WeakRef<GamePlayerChallengeEasterEgg> self(this);
    Timer::callLater(
        t,
        [self]() {
            GamePlayerChallengeEasterEgg* p = self.get();
            if (!p) return;
            p->bFlying = false;
            if (SceneObject* sword = p->feijian.get()) sword->setActive(false);
            // Set before the event goes out, so canRuning() is already false for whatever the
            // handlers do.
            p->bEnd = true;
            p->playRoleIdleAni();
            // The first two flags are the reverse of those sent by doDead() and doBeHit(): a
            // completed flight is the good ending.
            KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_EASTER_EGG_GAME_OVER,
                                                GameEndData{false, true, p->numCoin, false});
        },
        object());
}

// For a body of mass 1 the impulse gives an upward speed of 10. Against the gravity of 15 set in
// start(), that peaks about 3.3 units up after 0.67 s.
void GamePlayerChallengeEasterEgg::doJump() {
    if (auto* body = object()->getComponent<engine::RigidBody>()) body->addImpulse(glm::vec3(0, 10, 0));
}

void GamePlayerChallengeEasterEgg::basketballRotate() {
    SceneObject* ring = basketballRoot.get();
    if (!ring) return;
    // Any spin still running is stopped first, so repeated calls do not stack spins on the ring.
    engine::Tweens::kill(ring);
    engine::SceneTweens::spin(ring, glm::vec3(0, 1, 0), 3.0f);
}

void GamePlayerChallengeEasterEgg::onRoleLevelChanged() {
    const auto* row = db::get_challenge_easter_egg_role_level_up_db(Mgr::roleLevel);
    // A level without its row changes nothing.
    if (!row) {
        engine::Log::warn(engine::str("GamePlayerChallengeEasterEgg: no level row ", Mgr::roleLevel));
        return;
    }
    refreshRoleShape();
    std::string eff = row->upgradeEffPrefab;
    std::string sound = "10045";
    if (Mgr::weaponStage()) {
        int id = 0;
        // takeBulletId() settles the hero's bullet first, and the manager is then given the hero's
        // own id, which keeps the two equal. A bullet id that does not parse leaves both as they
        // were.
        if (RunUtil::parseInt(row->bulletId, id)) {
            takeBulletId(id, object());
            Mgr::setBulletId(bulletId);
        }
    }
    if (Mgr::ballStage()) {
        eff = row->tamoUpgradeEffPrefab;
        RunUtil::playAnim(roleObject.get(), "shengji");
        if (db::rixa_db::b_show_tamotamo_sound == 1) sound = "10061";
    }
    RunFeedback::playSound(sound);
    showUpgradeEffect(eff, 3.2f);
    showUpgradeEffect(HeroWords::fx("fx_shengji_01"), 0);
    // No power is gained here: the event repeats the current total with an added amount of 0.
    GamePlayerAddPowerData data{bulletPower, 0, glm::vec3(0), mainCamera.get(), false};
    KVEventDispatcher::DispatchEventImm(BASE_MSG::GAME_BULLET_POWER_CHANGE_EASTER_EGG_CHALLENGE, data);
}

void GamePlayerChallengeEasterEgg::showUpgradeEffect(const std::string& path, float height) {
    if (path.empty()) return;
    engine::WeakRef<GamePlayerChallengeEasterEgg> self(this);
    // The parent is asked for through a function, so a hero that disappears during the load yields
    // null instead of a dangling pointer.
    RunAssets::loadAndCreate(
        path, 0, object(), [self]() { return self ? self->object() : nullptr; },
        [self, height](SceneObject* eff) {
            GamePlayerChallengeEasterEgg* p = self.get();
            if (!p || !eff) return;
            eff->setPosition(p->object()->position() + glm::vec3(0, height, 0));
            p->upgradeEffs_.emplace_back(eff);
            // This instance goes, whatever level-ups come after it.
            engine::WeakRef<SceneObject> ref(eff);
            // The timer holds a reference to this one effect instead of looking in the list, where
            // a quick second level-up may have added newer ones.
            Timer::callLater(
                1.5f,
                [ref]() {
                    if (SceneObject* o = ref.get()) {
                        o->setParent(nullptr, true);
                        o->destroy();
                    }
                },
                p->object());
        });
}

// Effects that have gone leave empty references in the list, so its size would count too many:
// four entries with two expired give 2.
int GamePlayerChallengeEasterEgg::upgradeEffectsShown() const {
    int n = 0;
    for (const auto& e : upgradeEffs_) n += e.get() != nullptr;
    return n;
}

void GamePlayerChallengeEasterEgg::onRoleBulletChanged(const std::any& data) {
    int id = 0;
    // Text that is not a number is ignored, and so is the id already in use, which saves loading
    // the same template again.
    if (!RunUtil::parseInt(RunUtil::textPayload(data), id) || id == bulletId) return;
    // The row's own template in both stages, as the followers take it.
    const auto* row = db::get_challenge_easter_egg_bullet_db(id);
    Mgr::setBulletId(id);
    bulletId = id;
    if (row && !row->prefab.empty()) loadBullet(row->prefab, object());
}

// The follower's row goes by the bullet the manager currently holds, so the event's own payload
// plays no part. Without a row no follower appears.
void GamePlayerChallengeEasterEgg::onNewFollower() {
    const auto* row = db::get_challenge_easter_egg_follower_db(Mgr::bulletId);
    if (!row) return;
    RunFollower::spawnBeside(this, row->prefabFollow);
}

// The reward is given the event that onNewFollower() answers, the same one the follower gate
// sends, so a follower from a helped NPC can take the same path.
void GamePlayerChallengeEasterEgg::onHelpNpc(const std::any& data) {
    HelpNpcReward::give(*this, data, BASE_MSG::MSG_EASTER_EGG_ROLE_BASE_BULLET_CHANGED_CHALLENGE);
}
