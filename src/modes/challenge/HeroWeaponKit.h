#pragma once
// The scene work of the heroes' weapons (HeroWeapons): the mirror root and its beams, the thunder box,
// the sword ring and salvo, the orb rings, the ghosts and the damage nodes. The weapon system keeps the
// numbers (levels, damage, counts); the kit only builds and places.
#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "framework/data/db.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFollower.h"

namespace engine {
class Tween;
}

class HeroWeaponKit {
  public:
    using Ref = engine::WeakRef<engine::SceneObject>;
    // Where a node goes when its asset arrives; nothing drops it (its enemy is gone).
    using Where = std::function<std::optional<glm::vec3>()>;
    // The latest build of each orb ring: an orb of an earlier build that arrives late is dropped.
    using OrbBuilds = std::shared_ptr<std::map<const engine::SceneObject*, int>>;

    static void show(const Ref& o, bool on = true) {
        if (engine::SceneObject* s = o.get()) s->setActive(on);
    }
    // The parent of the hero's carrier: the stage the strikes and beams are placed in.
    static engine::SceneObject* stageOf(engine::SceneObject* hero);

    // A damage node of asset key under parent (kept only while parent lives) at where(), with its hurt;
    // done gets it. Requests are bound to owner.
    static void placeNode(engine::SceneObject* owner, const std::string& key, int priority, engine::SceneObject* parent,
                          Where where, int hurt, std::function<void(engine::SceneObject*)> done = nullptr);

    // One more endless turn about the local up axis per period, added to the running ones.
    static void addSpin(engine::SceneObject* root, float period);
    // One more endless bob, up 0.1 in 1 s and down in 1 s, added to the running ones.
    static void addBob(engine::SceneObject* root);

    // Mirrors "baguajing1..n" shown (none hidden); hideMirrors hides them and stops every turn.
    static void showMirrors(engine::SceneObject* root, int n);
    static void hideMirrors(engine::SceneObject* root);
    // n beams of prefab at the hero + (mirrorOffset(i), 1, 0), length reach, destroyed after 1.5 s.
    static void fireMirrors(engine::SceneObject* hero, const std::string& prefab, int n, int hurt, float reach);

    // A mirror pop shot: one beam per turn (degrees about up) at where(), marked as a pop shot.
    static void popMirrors(engine::SceneObject* hero, const std::string& prefab, const std::vector<float>& turns,
                           int hurt, float reach, const Where& where);

    // The cloud or ten-thousand-swords strike: key on the road's middle line 10 ahead of the hero, gone
    // after 2 s.
    static void strikeAhead(engine::SceneObject* hero, const std::string& key, int hurt);

    // The thunder box reaching reach ahead: size z = reach, centre z = -reach / 2.
    static void stretchBox(engine::SceneObject* box, float reach);

    // Ring swords "bulletJian1..7Challenge": the first n shown as decoration (no collider, no projectile).
    static void refreshSwordRing(engine::SceneObject* root, int n);
    struct Salvo {
        engine::SceneObject* hero = nullptr;
        engine::SceneObject* ring = nullptr;
        glm::vec3 target{0};
        int count = 0;
        int hurt = 0;
        float range = 0;
        int level = 0;  // blue trail at 3 and 4, red at 5
        std::string poolKeyFamily;
        std::function<RunAssets::TemplatePtr(int)> templateAt;
    };
    // The sword salvo at the target: the ring shrinks, comes back 1 s later; false when none flew.
    static bool fireSwords(const Salvo& s);

    // Both orb rings stop; spinRings stops them and spins them once per period.
    static void stopRings(const Ref& a, const Ref& b);
    static void spinRings(const Ref& a, const Ref& b, float period);
    // Holders "holder1..n" of ring emptied and filled with an orb each (projectile id 6).
    static void fillOrbRing(engine::SceneObject* owner, engine::SceneObject* ring, const std::string& prefab, int n,
                            int power, bool bomb, const OrbBuilds& builds);

    // A ghost of prefab under the hero in the next slot of its list (members that died are dropped).
    template <class Hero>
    static void addGhost(Hero* hero, const std::string& prefab) {
        engine::WeakRef<Hero> self(hero);
        RunAssets::loadTemplate(prefab, 20, hero->object(), [self](RunAssets::TemplatePtr t) {
            Hero* me = self.get();
            if (!me || !t) return;
            auto& list = me->followPerfabList;
            list.erase(std::remove_if(list.begin(), list.end(), [](const Ref& r) { return !r; }), list.end());
            engine::SceneObject* ghost = RunAssets::instantiate(t, me->object());
            if (!ghost) return;
            int k = static_cast<int>(list.size());
            list.emplace_back(ghost);
            ghost->setLocalPosition(glm::vec3(RunFollower::slotX(k), 1, 1));
        });
    }
    // The bell's last level: every ghost shows its bride instead of its doll.
    static void ghostsLastLook(const std::vector<Ref>& ghosts);
    static void reviveGhosts(const std::vector<Ref>& ghosts);
    // The last ghost goes (hidden, unparented, destroyed); false when there was none.
    static bool dropLastGhost(std::vector<Ref>& ghosts);

    // Enemy lists in order of entry.
    template <class Enemy>
    static bool listed(const std::vector<engine::WeakRef<Enemy>>& list, const Enemy* e) {
        return std::any_of(list.begin(), list.end(), [e](const auto& r) { return r.get() == e; });
    }
    template <class Enemy>
    static void unlistFirst(std::vector<engine::WeakRef<Enemy>>& list, const Enemy* e) {
        auto it = std::find_if(list.begin(), list.end(), [e](const auto& r) { return r.get() == e; });
        if (it != list.end()) list.erase(it);
    }
    // Removes e and every entry whose enemy is gone.
    template <class Enemy>
    static void unlistAll(std::vector<engine::WeakRef<Enemy>>& list, const Enemy* e) {
        std::erase_if(list, [e](const auto& r) { return !r || r.get() == e; });
    }
    // At the enemy (shifted), while it lives and, given a list, is still in it.
    template <class Enemy>
    static Where atEnemy(engine::WeakRef<Enemy> e, glm::vec3 shift, const std::vector<engine::WeakRef<Enemy>>* list = nullptr,
                         engine::WeakRef<engine::SceneObject> listOwner = {}) {
        return [e, shift, list, listOwner]() -> std::optional<glm::vec3> {
            Enemy* enemy = e.get();
            if (!enemy || !enemy->object()) return std::nullopt;
            if (list && (!listOwner || !listed(*list, static_cast<const Enemy*>(enemy)))) return std::nullopt;
            return enemy->object()->position() + shift;
        };
    }
};
