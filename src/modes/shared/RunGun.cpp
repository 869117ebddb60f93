/*
 * Decides when a gun may fire and which bullet model it fires. A shot copies the gun's fields into
 * volley parameters, lets the derived class adjust them and hands them to VolleyShooter. Bullet
 * ids go through the bullet table to a prefab key, whose template replaces the current one when
 * its load arrives.
 */
#include "modes/shared/RunGun.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/data/db.h"
#include "modes/shared/VolleyShooter.h"

std::string RunGun::bulletPrefab(int id) const {
    const db::bullet_db* row = db::get_bullet_db(id);
    return row ? row->prefab : std::string();
}

bool RunGun::fireWhenDue(engine::SceneObject* muzzle, engine::SceneObject* carrier) {
    float now = static_cast<float>(engine::Engine::instance().clock().time());
    if (now - lastShootTime < getShootInterval()) return false;
    lastShootTime = now;
    if (bulletNum > VolleyPattern::kMaxBullets) bulletNum = VolleyPattern::kMaxBullets;
    VolleyShooter::Params p;
    p.shooter = muzzle;
    p.carrier = carrier;
    p.bulletTemplate = bulletPerfab;
    p.bulletId = bulletId;
    p.superGun = bSuperGun;
    p.power = bulletPower;
    p.range = getShootRange();
    p.dandaoIdx = getBulletDandaoIdx();
    p.fan = fan;
    p.poolKeyFamily = poolKeyFamily;
    // Runs after the defaults are filled in, so an override can replace them; the count travels
    // separately as bulletNum.
    shapeVolley(p);
    VolleyShooter::fire(p, bulletNum);
    return true;
}

void RunGun::loadBullet(const std::string& key, const engine::Object* owner) {
    // The owner derives from this gun: while it lives, so does the gun.
    RunAssets::loadTemplate(key, 20, owner, [this](RunAssets::TemplatePtr t) {
        if (t) bulletPerfab = t;
    });
}

// For a saved id 7 without a prefab, bullet 1 is loaded and 1 returned. bulletId is left
// untouched, so the caller has to store the result.
int RunGun::loadStartBullet(int savedId, const engine::Object* owner) {
    int id = savedId;
    std::string prefab = bulletPrefab(id);
    if (prefab.empty()) {
        id = 1;
        prefab = bulletPrefab(id);
    }
    if (prefab.empty()) return 0;
    loadBullet(prefab, owner);
    return id;
}

bool RunGun::takeBulletId(int id, const engine::Object* owner) {
    if (id == bulletId) return false;
    std::string prefab = bulletPrefab(id);
    if (prefab.empty()) {
        engine::Log::warn(engine::str("RunGun: no bullet row ", id));
        return false;
    }
    bulletId = id;
    loadBullet(prefab, owner);
    return true;
}
