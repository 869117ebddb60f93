/*
 * Runs a ghost that fires alongside the hero, taking its levels and attack number from the
 * GhostHost on its parent object. start() finds the host, reads the starting figures, subscribes
 * to the change events and loads the projectile model; update() then fires a volley whenever the
 * interval has passed. Pop shots are triggered by an event instead of the timer, but both kinds
 * leave through fireShots. A level change refreshes the figures and swaps the model, which pauses
 * both kinds until it has loaded.
 */
#include "modes/challenge/GameFollowerChallenge.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/db.h"
#include "modes/challenge/ChallengeWeapons.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/ScenePool.h"
#include "modes/shared/VolleyShooter.h"

using engine::SceneObject;

GhostHost* GameFollowerChallenge::host() const {
    // The host is resolved through a weak reference on each call, so once it is destroyed this
    // gives null and the callers use their fallbacks.
    SceneObject* h = hostObject_.get();
    return h ? h->getComponent<GhostHost>() : nullptr;
}

const db::challenge_bullet_level_db* GameFollowerChallenge::row() const {
    GhostHost* h = host();
    const auto* r = h ? h->ghostRow() : nullptr;
    // The host's row wins; without a host, or without a row from it, the weapon's row at its run
    // level is used.
    return r ? r : ChallengeWeapons::levelRow(kWeaponId);
}

void GameFollowerChallenge::start() {
    bulletId = kWeaponId;
    poolKeyFamily = GameBulletChallenge::kPoolFamily;
    // This has to come before refreshLook() and the reads below, which go through host().
    if (SceneObject* p = object()->parent()) hostObject_ = engine::WeakRef<SceneObject>(p);
    refreshLook();
    if (GhostHost* h = host()) {
        bulletRangeLevel = h->ghostRangeLevel();
        bulletRateLevel = h->ghostRateLevel();
    }
    const auto* row = this->row();
    bulletNum = row ? row->bulletNum : 0;
    refreshBulletPower();
    using Bus = KVEventDispatcher;
    Bus::RegisterEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, this,
                       [this](const std::any& d) { onLevelChange(eventValue<int>(d, 0)); });
    // Damage depends on the amount of item "12", so an item change recomputes it.
    Bus::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any&) { refreshBulletPower(); });
    Bus::RegisterEvent(MSG::MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE, this, [this](const std::any&) { refreshBulletPower(); });
    Bus::RegisterEvent(BASE_MSG::MSG_FOLLOWER_POP_SHOOT_CHALLENGE, this, [this](const std::any& d) {
        tryPopShoot(eventValue<GameObstacleHitChallenge*>(d, nullptr));
    });
    Bus::RegisterEvent(MSG::GAME_OVER_CHALLENGE, this, [this](const std::any&) { dead = true; });
    if (row) loadBullet(row->followerBulletPrefab, object());
    // This sets gravity for the whole physics world, not just for this ghost's projectiles.
    engine::PhysicsWorld::instance().setGravity(glm::vec3(0, -15, 0));
}

// The handlers capture this, so they must be removed before the object goes away.
void GameFollowerChallenge::onDestroy() { KVEventDispatcher::RemoveEvent(this); }

void GameFollowerChallenge::update() {
    GhostHost* h = host();
    if (!h || !h->ghostMayRun() || dead) return;
    tryShoot();
}

float GameFollowerChallenge::getShootInterval() const {
    return ChallengeWeapons::bareInterval(kWeaponId, bulletRateLevel);
}

float GameFollowerChallenge::getShootRange() const { return ChallengeWeapons::bareRange(kWeaponId, bulletRangeLevel); }

void GameFollowerChallenge::refreshBulletPower() {
    GhostHost* h = host();
    // Without a host the attack number is 0, and so is the damage.
    bulletPower = ChallengeWeapons::baseDamage(kWeaponId, h ? h->ghostAtkNum() : 0);
}

void GameFollowerChallenge::refreshLook() {
    const auto* row = this->row();
    // A missing row counts as not last, so guiWawa is the one shown.
    bool last = row && row->bLast;
    if (SceneObject* w = guiWawa.get()) w->setActive(!last);
    if (SceneObject* x = guiXinniang.get()) x->setActive(last);
}

int GameFollowerChallenge::extraShots() {
    const auto* w = ChallengeWeapons::equippedRow(2);
    return w && w->type == 3 ? std::max(w->addFollowerBulletNum, 0) : 0;
}

void GameFollowerChallenge::fireShots(std::vector<VolleyShot> shots, const glm::vec3* spawn, bool popShot) {
    SceneObject* hero = object()->parent();
    SceneObject* carrier = hero ? hero->parent() : nullptr;
    // The ghost must sit under the hero and the hero under a carrier; with either parent missing,
    // nothing is fired.
    if (!carrier) return;
    float h = ChallengeWeapons::hatFactor();
    VolleyShooter::Params p;
    p.shooter = object();
    p.carrier = carrier;
    p.bulletTemplate = bulletPerfab;
    p.bulletId = kWeaponId;
    // This is a second floor after the one in baseDamage(): power 13 with a hat factor of 1.2 is
    // 15.6 and becomes 15.
    p.power = static_cast<int>(std::floor(h * static_cast<float>(bulletPower)));
    p.range = getShootRange();
    p.poolKeyFamily = poolKeyFamily;
    p.shots = std::move(shots);
    if (spawn) p.spawn = *spawn;
    p.onLaunch = [popShot](GameBullet& b, int) {
        // Written on every launch, false included, because a reused projectile could still carry
        // the flag from its previous shot.
        if (auto* c = dynamic_cast<GameBulletChallenge*>(&b)) c->bLingDangPopShoot = popShot;
    };
    VolleyShooter::fire(p, static_cast<int>(p.shots.size()));
}

void GameFollowerChallenge::tryShoot() {
    if (dead || mgrChallengeGame::bPause || bPauseShoot || !bulletPerfab) return;
    float now = static_cast<float>(engine::Engine::instance().clock().time());
    if (now - lastShootTime < getShootInterval()) return;
    int extra = extraShots();
    // Stamped before the empty check, so a volley without shots also waits out the interval.
    lastShootTime = now;
    std::vector<VolleyShot> shots = VolleyPattern::forCount(bulletNum + extra);
    if (shots.empty()) return;
    fireShots(std::move(shots), nullptr, false);
}

void GameFollowerChallenge::tryPopShoot(GameObstacleHitChallenge* enemy) {
    // A pop shot skips the interval test and leaves lastShootTime alone, so it neither waits for
    // the regular volleys nor delays them.
    if (dead || mgrChallengeGame::bPause || bPauseShoot || !bulletPerfab || !enemy || !enemy->isAlive()) return;
    static const float turns[] = {60, 45, 30, -60, -45, -30};
    float y = turns[engine::Engine::instance().random().rangeInt(0, 5)];
    // The shots start 2 units from the enemy on its negative z side, not at the ghost.
    glm::vec3 at = enemy->object()->position() - glm::vec3(0, 0, 2);
    // The + 1 gives a shot even without equipment; with one extra and y 60, two shots leave,
    // turned by -60 and 60.
    fireShots(ChallengeWeapons::popShots(extraShots() + 1, y), &at, true);
}

void GameFollowerChallenge::onLevelChange(int weaponId) {
    if (weaponId != kWeaponId) return;
    refreshBulletPower();
    refreshLook();
    const auto* row = this->row();
    // Without a row the old count stays, and the model is not swapped either.
    bulletNum = row ? row->bulletNum : bulletNum;
    if (!row) return;
    // The old model's projectiles go: destroyed, not left in the scene.
    ChallengeWeapons::swapModel(this, GameBullet::poolKey(poolKeyFamily, false, kWeaponId), row->followerBulletPrefab);
}
