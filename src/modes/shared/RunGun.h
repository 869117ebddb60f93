#pragma once
// The gun of a hero or a follower: which bullet it fires (id, template, pool-key family), how strong,
// how far and how often, in which fan and how many (at most 12), from which muzzle into which carrier.
// The owner derives from it and gives the numbers of its mode (interval, range, trail level).
#include <string>

#include "modes/shared/RunAssets.h"
#include "modes/shared/VolleyPattern.h"
#include "modes/shared/VolleyShooter.h"

namespace engine {
class Object;
class SceneObject;
}  // namespace engine

class RunGun {
  public:
    RunAssets::TemplatePtr bulletPerfab;
    int bulletId = 0;
    int bulletNum = 1;
    int bulletPower = 0;
    int bulletRangeLevel = 1;
    int bulletRateLevel = 1;
    float lastShootTime = 0;
    bool bSuperGun = false;
    // The fan of a volley of n bullets, and the pool keys of the bullets ("Bullet3", "BulletSuper3").
    VolleyPattern::Fan fan = &VolleyPattern::forCount;
    std::string poolKeyFamily = "Bullet";

    virtual ~RunGun() = default;
    virtual float getShootInterval() const = 0;
    virtual float getShootRange() const = 0;
    virtual int getBulletDandaoIdx() const = 0;
    // The model of a bullet id, "" when its table has no row (the normal bullet table here).
    virtual std::string bulletPrefab(int id) const;

    // Fires a volley from the muzzle into the carrier once the interval has passed since the last one:
    // stamps lastShootTime, lowers bulletNum above 12, fires. False when not due yet.
    bool fireWhenDue(engine::SceneObject* muzzle, engine::SceneObject* carrier);
    // The bullet fired from now on is key's template once it has loaded (dropped when owner is gone).
    void loadBullet(const std::string& key, const engine::Object* owner);
    // Loads the bullet of a saved id, or bullet 1's when the id has no row; returns the id whose model
    // loads (0 when neither has a row).
    int loadStartBullet(int savedId, const engine::Object* owner);
    // Changes to bullet id. An id without a row is not taken (it would fire the old model under a pool
    // key of its own), nor the current one. True when taken.
    bool takeBulletId(int id, const engine::Object* owner);

  protected:
    // The owner's last word on a volley before it flies (its muzzle, power, ending).
    virtual void shapeVolley(VolleyShooter::Params& p) const { (void)p; }
};
