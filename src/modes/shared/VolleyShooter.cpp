/*
 * Launches the bullets of one volley and leaves their flight to tween sequences. fire picks the
 * shot table, then for each shot draws or builds a bullet, places and turns it, and adds a
 * sequence that moves it and at the end calls doDead. The first bullet that can't be had ends the
 * volley, so the return value may be below the number asked for.
 */
#include "modes/shared/VolleyShooter.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "modes/shared/BulletFlight.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/ScenePool.h"
#include "modes/shared/VolleyPattern.h"

using engine::SceneObject;

namespace {

GameBullet* takeBullet(const VolleyShooter::Params& p, int i) {
    std::string key = GameBullet::poolKey(p.poolKeyFamily, p.superGun, p.bulletId);
    if (SceneObject* obj = ScenePool::take(key)) {
        if (auto* b = obj->getComponent<GameBullet>()) return b;
    }
    RunAssets::TemplatePtr tpl = p.templateAt ? p.templateAt(i) : p.bulletTemplate;
    SceneObject* obj = RunAssets::instantiate(tpl, p.carrier);
    if (!obj) return nullptr;
    auto* b = obj->getComponent<GameBullet>();
    if (!b) {
        obj->destroyImmediate();
        return nullptr;
    }
    b->bulletId = p.bulletId;
    b->poolKeyFamily = p.poolKeyFamily;
    // A bullet goes back to the pool it was drawn from, whatever its model says (one model may serve
    // as a plain bullet and as the super gun's).
    b->bSuper = p.superGun;
    return b;
}

}  // namespace

int VolleyShooter::fire(const Params& p, int bulletNum) {
    if (!p.shooter || !p.carrier || (!p.bulletTemplate && !p.templateAt)) return 0;
    // An explicit table wins over the fan, and bulletNum then plays no part.
    std::vector<VolleyShot> shots = !p.shots.empty() ? p.shots
                                    : p.fan          ? p.fan(bulletNum)
                                                     : VolleyPattern::forCount(bulletNum);
    if (shots.size() > VolleyPattern::kMaxBullets) shots.resize(VolleyPattern::kMaxBullets);
    int fired = 0;
    for (const VolleyShot& shot : shots) {
        GameBullet* bullet = takeBullet(p, fired);
        if (!bullet) break;
        SceneObject* obj = bullet->object();
        bullet->bulletDandaoIdx = p.dandaoIdx;
        obj->setActive(true);
        obj->setParent(p.carrier, true);
        bullet->refreshDandao();
        bullet->power = p.power;
        bullet->range = p.range;

        // World position first, then the offset in the carrier's local frame, so xOffset runs
        // along the carrier's side axis however the shooter is turned.
        obj->setPosition(p.spawn ? *p.spawn : p.shooter->position());
        glm::vec3 local = obj->localPosition();
        local.x += shot.xOffset;
        if (p.superGun) local.z -= 1;
        obj->setLocalPosition(local);

        // One draw feeds both the yaw jitter and the sprite's lean: r = 0.5 turns a yaw of -3 into
        // -2.5 and gives a lean of 6.
        float r = static_cast<float>(engine::Engine::instance().random().rangeFloat(-1, 1));
        // A zero vector can't be normalized, so it counts as no direction. The sign flips because
        // bullets fly along their negative forward axis.
        if (p.worldDirection && glm::length(*p.worldDirection) > 0) {
            obj->setForward(-glm::normalize(*p.worldDirection));
        } else if (!p.superGun) {
            obj->setRotation(p.shooter->rotation());
            obj->rotate(glm::vec3(0, shot.yaw + r, 0), true);
        }
        // Speed and facing are read after this call, so the callback can still change both; the
        // distance comes from p.range regardless.
        if (p.onLaunch) p.onLaunch(*bullet, fired);
        // Range 30 at speed 15 is a flight of 2 s. The fallback of 1 avoids dividing by zero.
        float speed = bullet->speed > 0 ? bullet->speed : 1;
        float flight = p.range / speed;
        glm::vec3 forwardInCarrier = p.carrier->inverseTransformDirection(obj->forward());

        SceneObject* spr = p.superGun ? nullptr : bullet->bulletSpr.get();
        auto seq = std::make_shared<BulletFlight>(obj, -forwardInCarrier * p.range, flight, spr,
                                                  glm::vec3(0, 0, r * 12), glm::vec3(-20, 0, 0));
        engine::Tweens::add(seq);
        seq->setTarget(obj);
        if (shot.delayed) {
            obj->setActive(false);
            engine::WeakRef<SceneObject> ref(obj);
            seq->appendInterval(VolleyPattern::kDelaySeconds);
            seq->appendCallback([ref]() {
                if (ref) ref->setActive(true);
            });
        }
        seq->append(seq->move());
        if (spr) {
            // The sprite leans as it leaves and dips near the end, both timed from the flight's start.
            float flightStart = shot.delayed ? VolleyPattern::kDelaySeconds : 0;
            seq->insert(flightStart, seq->lean());
            // With dipFloor 0, a 2 s flight dips at 1.5 s (1.54 s when delayed) and a 0.3 s flight
            // dips as it starts.
            seq->insert(flightStart + std::max(p.dipFloor, flight - 0.5f), seq->dip());
        }
        engine::WeakRef<GameBullet> bref(bullet);
        auto end = [bref]() {
            if (GameBullet* b = bref.get()) b->doDead();
        };
        if (p.endAtMoveEnd)
            seq->insertCallback((shot.delayed ? VolleyPattern::kDelaySeconds : 0) + flight, end);
        else
            seq->appendCallback(end);
        bullet->seqRef = seq;
        ++fired;
    }
    return fired;
}
