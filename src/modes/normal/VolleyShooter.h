#pragma once
// Fires one normal-mode volley: bullets from the pool (or the template), placed in the fan of
// VolleyPattern around the shooter, flying along their negative forward axis in the carrier's frame.
// Shared by the hero and its followers.
#include "modes/normal/NormalAssets.h"

namespace engine {
class SceneObject;
}

struct VolleyShot;

class VolleyShooter {
  public:
    struct Params {
        engine::SceneObject* shooter = nullptr;  // world position and rotation of the volley
        engine::SceneObject* carrier = nullptr;  // parent of the bullets
        NormalAssets::TemplatePtr bulletTemplate;
        int bulletId = 0;
        bool superGun = false;
        int power = 0;
        float range = 0;
        int dandaoIdx = 1;
    };
    // Fires bulletNum bullets (at most 12); returns how many were fired.
    static int fire(const Params& p, int bulletNum);

    // The volley of a shooter (hero or follower) once its interval has passed since its last one:
    // stamps lastShootTime, lowers bulletNum above 12, fires. False when not due yet.
    template <class Shooter>
    static bool fireWhenDue(Shooter& s, engine::SceneObject* shooter, engine::SceneObject* carrier) {
        float now = gameTime();
        if (now - s.lastShootTime < s.getShootInterval()) return false;
        s.lastShootTime = now;
        if (s.bulletNum > 12) s.bulletNum = 12;
        Params p;
        p.shooter = shooter;
        p.carrier = carrier;
        p.bulletTemplate = s.bulletPerfab;
        p.bulletId = s.bulletId;
        p.superGun = s.bSuperGun;
        p.power = s.bulletPower;
        p.range = s.getShootRange();
        p.dandaoIdx = s.getBulletDandaoIdx();
        fire(p, s.bulletNum);
        return true;
    }

  private:
    static float gameTime();
};
