/*
 * Builds, places and times the scene objects of the heroes' weapons in static functions that keep
 * no state of their own. Damage nodes go through placeNode, which loads the template, asks for the
 * position, sets the hurt value and lets a callback shape the node or limit its life. Loops on the
 * mirror root and the sword ring add up, whereas an orb ring's old spin is killed before a new one
 * starts. Orb rings also need the build counter the caller keeps, because a ring can be refilled
 * while earlier orbs are still loading.
 */
#include "modes/challenge/HeroWeaponKit.h"

#include "engine/physics/BoxCollider.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "framework/core/Timer.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/challenge/ChallengeWeapons.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameFollowerChallenge.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/VolleyShooter.h"

#include <algorithm>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>

using engine::SceneObject;

// Null when the hero, its parent or its grandparent is missing; placeNode then creates the node
// without a parent.
SceneObject* HeroWeaponKit::stageOf(SceneObject* hero) {
    return hero && hero->parent() ? hero->parent()->parent() : nullptr;
}

// done runs last and only for a node that was really made, so it may rely on the position and hurt
// value being set.
void HeroWeaponKit::placeNode(SceneObject* owner, const std::string& key, int priority, SceneObject* parent, Where where,
                              int hurt, std::function<void(SceneObject*)> done) {
    if (key.empty()) return;
    engine::WeakRef<SceneObject> parentRef(parent);
    // Tells a parent that was null from the start, which is allowed, from one that vanished during
    // loading, which drops the node. parentRef alone is empty in both cases.
    bool hadParent = parent != nullptr;
    RunAssets::loadTemplate(key, priority, owner, [parentRef, hadParent, where, hurt, done](RunAssets::TemplatePtr t) {
        if (!t || (hadParent && !parentRef)) return;
        std::optional<glm::vec3> pos = where();
        if (!pos) return;
        SceneObject* node = RunAssets::instantiate(t, parentRef.get());
        if (!node) return;
        node->setPosition(*pos);
        if (auto* box = node->getComponentInChildren<GamePropNodeChallenge>(true)) box->setHurtNum(hurt);
        if (done) done(node);
    });
}

// A loop that adds its own motion each frame to what the object has, so loops started one after another
// add up (a tween that writes the value would hide the ones under it). move(from, to) applies the
// motion between two points of the loop, 0..1.
static void addLoop(SceneObject* root, float period, std::function<void(SceneObject&, float, float)> move) {
    engine::WeakRef<SceneObject> ref(root);
    // Shared by both lambdas: the position in the loop up to which motion has already been
    // applied.
    auto last = std::make_shared<float>(0.0f);
    auto t = engine::Tweens::curve(
        period, [last] { *last = 0; },
        [ref, last, move](float linear, float) {
            SceneObject* o = ref.get();
            if (!o) return;
            float at = std::clamp(linear, 0.0f, 1.0f);
            float from = *last;
            // When progress goes from 0.9 to 0.1, the steps are 0.9 to 1 and 0 to 0.1, together
            // 0.2 of a lap. A single step from 0.9 to 0.1 would turn a spin back by 0.8.
            if (at < from) {
                // The loop came round: finish the lap, then start the next.
                move(*o, from, 1.0f);
                from = 0;
            }
            move(*o, from, at);
            *last = at;
        });
    // The target is what lets Tweens::kill(root) find these endless loops; without it hideMirrors
    // could not stop them.
    t->setEase(engine::Ease::Linear).setLoops(-1).setTarget(root);
}

void HeroWeaponKit::addSpin(SceneObject* root, float period) {
    if (!root) return;
    // Every level event starts one more turn and leaves the running ones: the mirrors turn faster as
    // the weapon is raised. hideMirrors stops them all.
    addLoop(root, std::max(period, 0.05f), [](SceneObject& o, float from, float to) {
        // Multiplying on the right turns about the object's own up axis. The factor is 2 pi, so a
        // step from 0.25 to 0.5 adds a quarter turn.
        o.setLocalRotation(o.localRotation() * glm::angleAxis((to - from) * 6.2831853f, glm::vec3(0, 1, 0)));
    });
}

void HeroWeaponKit::addBob(SceneObject* root) {
    if (!root) return;
    // One more endless bob, up 0.1 in 1 s and back in 1 s, on top of the running ones.
    auto height = [](float u) { return u < 0.5f ? 0.2f * u : 0.2f * (1.0f - u); };
    addLoop(root, 2.0f, [height](SceneObject& o, float from, float to) {
        glm::vec3 p = o.localPosition();
        // Only the difference in height is added: from 0.25 to 0.5 the height goes from 0.05 to
        // 0.1, so y gains 0.05. Over a whole lap the gains cancel out.
        o.setLocalPosition(glm::vec3(p.x, p.y + height(to) - height(from), p.z));
    });
}

void HeroWeaponKit::showMirrors(SceneObject* root, int n) {
    if (!root) return;
    // A number without a matching child is skipped, so n may exceed the mirrors the root has.
    for (int k = 1; k <= n; ++k)
        if (SceneObject* m = root->findChild("baguajing" + std::to_string(k))) m->setActive(true);
}

void HeroWeaponKit::hideMirrors(SceneObject* root) {
    if (root) {
        // The child count serves as the upper bound for the names, so no mirror's number may be
        // larger than it.
        for (int k = 1; k <= root->childCount(); ++k)
            if (SceneObject* m = root->findChild("baguajing" + std::to_string(k))) m->setActive(false);
        engine::Tweens::kill(root);
    }
}

void HeroWeaponKit::fireMirrors(SceneObject* hero, const std::string& prefab, int n, int hurt, float reach) {
    RunFeedback::playSound("10059");
    // Beams go under the stage and not under the carrier, so they stay where they appeared while
    // the hero is carried on.
    SceneObject* stage = stageOf(hero);
    engine::WeakRef<SceneObject> heroObj(hero);
    for (int k = 0; k < n; ++k) {
        auto where = [heroObj, k]() -> std::optional<glm::vec3> {
            SceneObject* o = heroObj.get();
            if (!o) return std::nullopt;
            return o->position() + glm::vec3(ChallengeWeapons::mirrorOffset(k), 1, 0);
        };
        placeNode(hero, prefab, 10, stage, where, hurt, [reach, heroObj](SceneObject* beam) {
            glm::vec3 s = beam->localScale();
            // Only z, the beam's length, is replaced by reach; the width and height of the prefab
            // stay.
            beam->setLocalScale(glm::vec3(s.x, s.y, reach));
            engine::WeakRef<SceneObject> b(beam);
            Timer::callLater(1.5f, [b]() {
                if (SceneObject* o = b.get()) {
                    // Hiding and detaching take the beam out of play at once, whenever destroy()
                    // gets to removing it.
                    o->setActive(false);
                    o->setParent(nullptr, true);
                    o->destroy();
                }
            }, heroObj.get());
        });
    }
}

void HeroWeaponKit::popMirrors(SceneObject* hero, const std::string& prefab, const std::vector<float>& turns, int hurt,
                               float reach, const Where& where) {
    // All beams share one where, so they start from the same point and differ only in their turn;
    // an empty list fires nothing.
    for (float turn : turns)
        placeNode(hero, prefab, 10, stageOf(hero), where, hurt, [turn, reach](SceneObject* beam) {
            beam->rotate(glm::vec3(0, turn, 0), true);
            if (auto* box = beam->getComponentInChildren<GamePropNodeChallenge>(true)) box->bBaGuaJingPopShoot = true;
            glm::vec3 s = beam->localScale();
            beam->setLocalScale(glm::vec3(s.x, s.y, reach));
        });
}

void HeroWeaponKit::strikeAhead(SceneObject* hero, const std::string& key, int hurt) {
    engine::WeakRef<SceneObject> heroObj(hero);
    placeNode(hero, key, 10, stageOf(hero), [heroObj]() -> std::optional<glm::vec3> {
        SceneObject* o = heroObj.get();
        if (!o) return std::nullopt;
        // The run heads towards negative z, so subtracting 10 lands ahead: a hero at z -50 gives
        // -60. x is fixed at 0 and ignores where the hero stands across the road.
        return glm::vec3(0, o->position().y, o->position().z - 10);
    }, hurt, [](SceneObject* node) {
        engine::WeakRef<SceneObject> ref(node);
        // The 2 s count from the node's creation, so a slow load does not shorten the strike.
        Timer::callLater(2.0f, [ref]() {
            if (SceneObject* o = ref.get()) {
                o->setActive(false);
                o->destroy();
            }
        }, node);
    });
}

void HeroWeaponKit::stretchBox(SceneObject* box, float reach) {
    if (!box) return;
    auto* c = box->getComponent<engine::BoxCollider>();
    if (!c) return;
    glm::vec3 size = c->size();
    glm::vec3 centre = c->center();
    c->setSize(glm::vec3(size.x, size.y, reach));
    // Moving the centre by half the reach keeps the near face at the object's origin: reach 12
    // gives centre -6 and a box from 0 to -12.
    c->setCenter(glm::vec3(centre.x, centre.y, -reach * 0.5f));
}

void HeroWeaponKit::refreshSwordRing(SceneObject* root, int n) {
    if (!root) return;
    for (int k = 1; k <= 7; ++k) {
        SceneObject* s = root->findChild("bulletJian" + std::to_string(k) + "Challenge");
        if (!s) continue;
        // Works in both directions, so a smaller n hides swords again; above 7 every sword found
        // is shown, and at 0 none is.
        s->setActive(k <= n);
        // A shown sword is a display only.
        for (auto* c : s->getComponentsInChildren<engine::BoxCollider>(true)) c->setEnabled(false);
        for (auto* b : s->getComponentsInChildren<GameBulletChallenge>(true)) b->setEnabled(false);
    }
}

bool HeroWeaponKit::fireSwords(const Salvo& s) {
    std::vector<VolleyShot> shots = ChallengeWeapons::swordShots(s.count);
    // Tested before anything visible happens, so a false return leaves the ring and the sound
    // untouched and the caller can skip its follow-up.
    if (shots.empty() || !s.hero) return false;
    if (s.ring) engine::SceneTweens::scale(s.ring, 0.0f, 0.3f);
    RunFeedback::playSound("10053");
    glm::vec3 aim = s.target - s.hero->position();
    // A target on top of the hero gives a vector too short to normalize, so the salvo flies
    // straight ahead, which is the opposite of forward() here.
    if (glm::length(aim) < 1e-4f) aim = -s.hero->forward();
    VolleyShooter::Params p;
    p.shooter = s.hero;
    p.carrier = s.hero->parent();
    p.bulletId = GameBulletChallenge::kFeiJianId;
    p.power = s.hurt;
    p.range = s.range;
    p.poolKeyFamily = s.poolKeyFamily;
    p.shots = std::move(shots);
    p.worldDirection = glm::normalize(aim);
    p.templateAt = s.templateAt;
    // Copied out so that the launch callback does not refer to the caller's Salvo.
    int level = s.level;
    p.onLaunch = [level](GameBullet& b, int) {
        SceneObject* o = b.object();
        // Enabled explicitly, whatever state the model or a pooled projectile arrives in.
        b.setEnabled(true);
        for (auto* c : o->getComponentsInChildren<engine::BoxCollider>(true)) c->setEnabled(true);
        SceneObject* blue = o->findDescendant("blueEff");
        SceneObject* red = o->findDescendant("redEff");
        // Both trails are set on each launch, so a reused projectile does not keep the colour of
        // an earlier level: level 4 shows blue only, level 5 red only, level 2 neither.
        if (blue) blue->setActive(level == 3 || level == 4);
        if (red) red->setActive(level == 5);
    };
    // The count comes from p.shots because the local list was moved into it above.
    VolleyShooter::fire(p, static_cast<int>(p.shots.size()));
    engine::WeakRef<SceneObject> rootRef(s.ring);
    // The shrink takes 0.3 s, so the ring stays at zero size for about 0.7 s before growing back.
    // Without a ring both steps are skipped.
    Timer::callLater(1.0f, [rootRef]() {
        if (SceneObject* r = rootRef.get()) engine::SceneTweens::scale(r, 1.0f, 0.3f);
    }, s.hero);
    return true;
}

void HeroWeaponKit::stopRings(const Ref& a, const Ref& b) {
    for (const Ref& r : {a, b})
        if (SceneObject* ring = r.get()) engine::Tweens::kill(ring);
}

void HeroWeaponKit::spinRings(const Ref& a, const Ref& b, float period) {
    // Stopping first leaves one spin per ring however often this is called, so a new period
    // replaces the old one instead of adding to it.
    stopRings(a, b);
    // Keeps a zero or negative interval from becoming the length of a turn.
    period = std::max(period, 0.05f);
    for (const Ref& r : {a, b})
        if (SceneObject* ring = r.get()) engine::SceneTweens::spin(ring, glm::vec3(0, 1, 0), period);
}

void HeroWeaponKit::fillOrbRing(SceneObject* owner, SceneObject* ring, const std::string& prefab, int n, int power,
                                bool bomb, const OrbBuilds& builds) {
    if (!ring || !builds) return;
    // A ring not seen before starts at 0, so its first build is 1. Raising the number marks loads
    // still pending from earlier calls as outdated.
    int build = ++(*builds)[ring];
    // Held weakly, so a late load neither keeps the counter alive nor touches it after its owner
    // has gone.
    std::weak_ptr<std::map<const SceneObject*, int>> buildsRef(builds);
    engine::WeakRef<SceneObject> ringRef(ring);
    for (int k = 1; k <= n; ++k) {
        SceneObject* holder = ring->findChild("holder" + std::to_string(k));
        if (!holder) continue;
        // Runs backwards because immediate destruction shortens the child list; counting up would
        // skip children.
        for (int c = holder->childCount() - 1; c >= 0; --c) holder->child(c)->destroyImmediate();
        engine::WeakRef<SceneObject> holderRef(holder);
        RunAssets::loadTemplate(prefab, 20, owner, [buildsRef, ringRef, holderRef, build, bomb, power](RunAssets::TemplatePtr t) {
            auto latest = buildsRef.lock();
            SceneObject* hold = holderRef.get();
            // An orb of build 1 that arrives after build 2 began finds 2 in the map and is
            // dropped; otherwise a holder could end up with two orbs.
            if (!latest || !hold || !t || (*latest)[ringRef.get()] != build) return;
            SceneObject* orb = RunAssets::instantiate(t, hold);
            if (!orb) return;
            orb->setLocalPosition(glm::vec3(0));
            if (auto* b = orb->getComponent<GameBulletChallenge>()) {
                b->bulletId = 6;
                b->bYouMingZhuBombEff = bomb;
                b->power = power;
            }
        });
    }
}

void HeroWeaponKit::ghostsLastLook(const std::vector<Ref>& ghosts) {
    for (const Ref& r : ghosts) {
        SceneObject* g = r.get();
        if (!g) continue;
        SceneObject* wawa = g->findDescendant("guiWawa");
        SceneObject* xin = g->findDescendant("guiXinniang");
        // The lookup by name is a fallback: references set on the follower component take
        // precedence over it.
        if (auto* f = g->getComponent<GameFollowerChallenge>()) {
            if (f->guiWawa) wawa = f->guiWawa.get();
            if (f->guiXinniang) xin = f->guiXinniang.get();
        }
        if (wawa) wawa->setActive(false);
        if (xin) xin->setActive(true);
    }
}

// Clears only the dead flag; ghosts whose object is gone stay in the list as empty references.
void HeroWeaponKit::reviveGhosts(const std::vector<Ref>& ghosts) {
    for (const Ref& r : ghosts)
        if (SceneObject* g = r.get())
            if (auto* f = g->getComponent<GameFollowerChallenge>()) f->dead = false;
}

bool HeroWeaponKit::dropLastGhost(std::vector<Ref>& ghosts) {
    // Clearing empty references first guarantees that back() is a live ghost, so it is used below
    // without a test. A list holding nothing but empty references returns false.
    std::erase_if(ghosts, [](const Ref& r) { return !r; });
    if (ghosts.empty()) return false;
    SceneObject* last = ghosts.back().get();
    ghosts.pop_back();
    last->setActive(false);
    last->setParent(nullptr, true);
    last->destroyImmediate();
    return true;
}
