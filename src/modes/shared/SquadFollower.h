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
// Its bullets leave from its weapon's height and end when their flight does.
#include <any>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/IEventHander.h"
#include "framework/core/IEventListener.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunFollower.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/WeaponDaoShi.h"

template <class Policy>
class SquadFollower : public RunFollower, public IEventListener {
  public:
    using Hero = typename Policy::Hero;
    engine::WeakRef<Hero> playerRef;
    engine::WeakRef<engine::SceneObject> roleObject;  // template: the model (idle animation)
    engine::WeakRef<engine::SceneObject> weaponObject;  // template: the weapon; its local y is the muzzle's
    engine::WeakRef<WeaponDaoShi> roleWeaponDaoShiScript;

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
        Bus::RegisterEvent(Policy::kBulletChanged, this, [this](const std::any& d) { onBulletChanged(d); });
        if (Policy::kPowerChanged)
            Bus::RegisterEvent(Policy::kPowerChanged, this, [this](const std::any& d) {
                if (const auto* p = eventData<GamePlayerAddPowerData>(d)) bulletPower = p->allPower;
            });
        Bus::RegisterEvent(Policy::kGameOver, this, [this](const std::any&) {
            dead = true;
            RunUtil::playAnim(roleObject.get(), "idle");
        });
        Bus::RegisterEvent(BASE_MSG::MSG_STAGE_COIN_PRO_REDUCE, this, [this](const std::any&) { bFlying = true; });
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
        engine::SceneObject* carrier = h && h->object()->parent() ? h->object()->parent() : object()->parent();
        fireWhenDue(object(), carrier);
    }
    // A gate raised the count.
    void playAddEffect() { RunFeedback::playSound("10016"); }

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
    void onBulletChanged(const std::any& data) {
        int id = 0;
        if (bSuperGun || !RunUtil::parseInt(RunUtil::textPayload(data), id)) return;
        takeBulletId(id, object());
    }
};
