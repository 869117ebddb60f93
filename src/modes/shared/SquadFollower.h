#pragma once
// The follower of the later modes' heroes (the arena's weapon squad, the bonus stages' followers): a
// RunFollower that copies its hero's numbers when it starts, fires the squad fan from its own slot into
// the hero's carrier, follows the hero's power changes, switches bullets with it and stops at the
// game over. What differs between the modes comes from the Policy:
//   using Hero;                                  the hero class (bulletPower, levels, bulletNum, bSuperGun)
//   static constexpr const char* kPoolFamily;    pool keys of the bullets
//   static constexpr const char* kBulletChanged; the bullet-change event (payload: id as text)
//   static constexpr const char* kPowerChanged;  the hero's power event (GamePlayerAddPowerData), or null
//   static constexpr const char* kGameOver;      the stage's game-over event
//   static const RunState& runState();
//   static int startBulletId(bool superGun);
//   static std::string bulletPrefab(int id);     "" for an id without a row
//   static float interval(int rateLevel); static float range(int rangeLevel);
//   static int dandaoIdx(int power);
//   static int volleyPower(int bulletPower);     the power of each bullet of a volley
//   static std::string bonusStageId();           the bonus stage whose row the super gun and the gun
//                                                looks read (challenge_easter_egg_stage_db)
// Its bullets leave from its weapon's height and end when their flight does. The super gun raises it
// to super_gun_db row "1"; the gun looks, the hand's turn, coins, death and knock-back are there for
// callers that nothing in the game has.
#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/IEventListener.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/KnockBack.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunFollower.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/WeaponDaoShi.h"

template <class Policy>
class SquadFollower : public RunFollower, public IEventListener {
  public:
    using Hero = typename Policy::Hero;
    engine::WeakRef<Hero> playerRef;
    engine::WeakRef<engine::SceneObject> roleObject;    // template: the model (idle animation)
    engine::WeakRef<engine::SceneObject> weaponObject;  // template: the weapon; its local y is the muzzle's
    engine::WeakRef<WeaponDaoShi> roleWeaponDaoShiScript;
    std::vector<engine::WeakRef<engine::SceneObject>> guns;  // template: the three gun looks
    engine::WeakRef<engine::SceneObject> hand;               // template: the arm movePos turns
    int numCoin = 0;
    int curGunLevel = 1;
    bool bFixMoveXDir = false;
    int fixMoveXDirFlag = 0;
    float fixMoveCenterW = 0;

    SquadFollower() {
        fan = &VolleyPattern::forSquad;
        poolKeyFamily = Policy::kPoolFamily;
    }

    bool isListenerValid() override { return true; }
    void start() override {
        engine::SceneObject* parent = object()->parent();
        if (Hero* h = parent ? parent->template getComponent<Hero>() : nullptr) {
            playerRef.reset(h);
            bulletPower = h->bulletPower;
            bulletRangeLevel = h->bulletRangeLevel;
            bulletRateLevel = h->bulletRateLevel;
            bulletNum = h->bulletNum;
            bSuperGun = h->bSuperGun;
        }
        if (engine::SceneObject* w = weaponObject.get())
            roleWeaponDaoShiScript.reset(w->template getComponent<WeaponDaoShi>());
        using Bus = KVEventDispatcher;
        Bus::RegisterEvent(MSG::GAME_SUPER_GUN, this, [this](const std::any&) { onSuperGun(); });
        Bus::RegisterEvent(Policy::kBulletChanged, this, [this](const std::any& d) { onBulletChanged(d); });
        if (Policy::kPowerChanged)
            Bus::RegisterEvent(Policy::kPowerChanged, this, [this](const std::any& d) {
                if (const auto* p = eventData<GamePlayerAddPowerData>(d)) bulletPower = p->allPower;
            });
        Bus::RegisterEvent(Policy::kGameOver, this, [this](const std::any&) {
            dead = true;
            RunUtil::playAnim(roleObject.get(), "idle");
        });
        Bus::RegisterEvent(BASE_MSG::MSG_STAGE_COIN_PRO_REDUCE, this,
                           [this](const std::any&) { bFlying = true; });
        Bus::RegisterEvent(MSG::GAME_RESTART, this,
                           [this](const std::any&) { RunUtil::playAnim(roleObject.get(), "idle"); });
        bulletId = Policy::startBulletId(bSuperGun);
        std::string prefab = bulletPrefab(bulletId);
        if (!prefab.empty()) loadBullet(prefab, object());
        engine::PhysicsWorld::instance().setGravity(glm::vec3(0, -15, 0));
    }
    void onDestroy() override {
        KVEventDispatcher::RemoveEvent(this);
        if (engine::SceneObject* r = roleObject.get()) r->destroy();
        roleObject.reset();
    }

    float getShootInterval() const override { return Policy::interval(bulletRateLevel); }
    float getShootRange() const override { return Policy::range(bulletRangeLevel); }
    int getBulletDandaoIdx() const override { return Policy::dandaoIdx(bulletPower); }
    std::string bulletPrefab(int id) const override { return Policy::bulletPrefab(id); }

    void tryShoot() override {
        if (bFlying || dead || bEnd || !bulletPerfab) return;
        Hero* h = playerRef.get();
        engine::SceneObject* carrier =
            h && h->object()->parent() ? h->object()->parent() : object()->parent();
        fireWhenDue(object(), carrier);
    }
    // A gate raised the count.
    void playAddEffect() { RunFeedback::playSound("10016"); }
    void playReduceEffect() { RunFeedback::playSound("10017"); }

    // The power of the power level (item "10"), then the gun look.
    void initBulletPower() {
        const auto* row = db::get_bullet_power_db(mItem::Inst ? mItem::Inst->getItemAmount("10") : 0);
        bulletPower = row ? row->basePower : bulletPower;
        refreshGunByBullet();
    }
    // Shows the gun look of the power gained (gun_db gunLevel1/2 of the bonus stage's gunDbId); a
    // higher look than before says so with "10009". Nothing with the super gun.
    void refreshGunByBullet() {
        if (bSuperGun) return;
        const auto* power = db::get_bullet_power_db(mItem::Inst ? mItem::Inst->getItemAmount("10") : 0);
        int gain = bulletPower - (power ? power->basePower : 0);
        const auto* stage = db::get_challenge_easter_egg_stage_db(Policy::bonusStageId());
        const auto* gun = stage ? db::get_gun_db(stage->gunDbId) : nullptr;
        int look = !gun || gain < gun->gunLevel1 ? 1 : (gain < gun->gunLevel2 ? 2 : 3);
        for (size_t i = 0; i < guns.size(); ++i)
            if (engine::SceneObject* g = guns[i].get()) g->setActive(static_cast<int>(i) == look - 1);
        if (look > curGunLevel) {
            curGunLevel = look;
            RunFeedback::playSound("10009");
        }
    }
    // A deadly contact ends the stage at once.
    void doDead() {
        if (!canRuning()) return;
        dead = true;
        if (seqMove) seqMove->kill(false);
        KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER, GameEndData{true, false, numCoin, false});
        RunFeedback::playSound("10003");
    }
    void doColliderObstacle() { doDead(); }
    // Knocked back, then the stage is lost.
    void doBeHit() {
        if (!canRuning()) return;
        dead = true;
        if (seqMove) seqMove->kill(false);
        int coins = numCoin;
        KnockBack::play(object(), [coins]() {
            KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER, GameEndData{true, false, coins, false});
            RunFeedback::playSound("10003");
        });
    }
    // Sideways to 1.2 x localX within the road (or a separate wall's side), the hand leaning into it.
    void movePos(float localX) {
        if (!canRuning()) return;
        if (seqMove) seqMove->kill(false);
        float lo = -2.2f, hi = 2.2f;
        if (bFixMoveXDir) {
            if (fixMoveXDirFlag > 0)
                lo = fixMoveCenterW;
            else
                hi = -fixMoveCenterW;
        }
        float target = std::clamp(1.2f * localX, lo, hi);
        float angle = std::clamp((target - object()->localPosition().x) / -2.2f * 90.0f, -60.0f, 60.0f);
        engine::SceneObject* h = hand.get();
        if (h) h->setLocalEulerAngles(glm::vec3(0, 0, angle));
        auto seq = engine::Tweens::sequence();
        seq->setTarget(object());
        if (h)
            seq->append(
                engine::SceneTweens::localRotate(h, glm::quat(glm::radians(glm::vec3(0, 0, angle))), 0.1f));
        seq->join(engine::SceneTweens::localMoveX(object(), target, 0.1f));
        if (h) seq->append(engine::SceneTweens::localRotate(h, glm::quat(glm::vec3(0)), 0.1f));
        seqMove = seq;
    }
    void addPower(int num, const glm::vec3&) {
        bulletPower += num;
        refreshGunByBullet();
    }
    void addCoin(int num, const glm::vec3& hitPos) {
        numCoin += num;
        KVEventDispatcher::DispatchEventImm(MSG::GAME_STAGE_COIN_CHANGE,
                                            GamePlayerAddCoinData{numCoin, num, hitPos, nullptr});
    }
    void playEffect1() {}
    void doJump() {}
    void playRoleMoveAni() {}
    void playRoleAtkAni() {}

  protected:
    const RunState& runState() const override { return Policy::runState(); }
    bool heroStopped() const override {
        const Hero* h = playerRef.get();
        return h && (h->bEnd || h->dead);
    }
    void shapeVolley(VolleyShooter::Params& p) const override {
        p.power = Policy::volleyPower(bulletPower);
        p.dipFloor = 0.5f;
        p.endAtMoveEnd = true;
        if (const engine::SceneObject* w = weaponObject.get()) {
            glm::vec3 at = object()->position();
            p.spawn = glm::vec3(at.x, w->localPosition().y, at.z);
        }
        engine::WeakRef<WeaponDaoShi> daoShi = roleWeaponDaoShiScript;
        if (daoShi)
            p.onLaunch = [daoShi](GameBullet&, int) {
                if (WeaponDaoShi* d = daoShi.get()) d->showQiangHuaEff();
            };
    }

  private:
    std::shared_ptr<engine::Tween> seqMove;

    // The super gun: its template, super_gun_db row "1" as the least range, rate and count, and the
    // bonus stage's super power; the pool key family turns super, the bullet id stays.
    void onSuperGun() {
        bSuperGun = true;
        loadBullet("Assets/Game/res/prefab/map/bullet3.prefab", object());
        if (const auto* row = db::get_super_gun_db("1")) {
            bulletRangeLevel = std::max(bulletRangeLevel, row->rangeLevel);
            bulletRateLevel = std::max(bulletRateLevel, row->rateLevel);
            bulletNum = std::max(bulletNum, row->bulletNum);
        }
        if (const auto* stage = db::get_challenge_easter_egg_stage_db(Policy::bonusStageId()))
            bulletPower = stage->superGunPower;
    }
    void onBulletChanged(const std::any& data) {
        int id = 0;
        if (bSuperGun || !RunUtil::parseInt(RunUtil::textPayload(data), id)) return;
        takeBulletId(id, object());
    }
};
