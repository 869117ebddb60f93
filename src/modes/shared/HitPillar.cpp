/*
 * Builds a pillar from its table row and stage bonus, passes damage on to doHurt, and keeps
 * account of the effects it borrows. setUpPillar comes first; culling has no effect until the
 * ornament's load callback sets bLoaded. An effect from showEffect is listed in effectDictList
 * until its timer or onDestroy returns it to the pool.
 */
#include "modes/shared/HitPillar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/GamePropNode.h"
#include "modes/shared/HurtBox.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunUtil.h"

using engine::SceneObject;

int HitPillar::coinsFor(int hp) {
    float v = static_cast<float>(hp) * 0.01f;
    // 250 hit points give 2.5 and so 2 coins, 350 give 3.5 and so 4, and 30 give 0, raised to 1.
    int c = static_cast<int>(std::nearbyint(v));  // the default rounding mode: halves to even
    return std::max(c, 1);
}

void HitPillar::setUpPillar(int bonusHp) {
    int rows = 0;
    if (auto* map = db::get_hit_item_db_map()) rows = static_cast<int>(map->size());
    // Takes row ids to run from 1 to the row count: with 6 rows, topItemId 9 becomes 6.
    int k = std::clamp(topItemId, 1, std::max(rows, 1));
    if (auto* row = db::get_hit_item_db(k)) {
        engine::WeakRef<HitPillar> self(this);
        RunAssets::loadAndCreate(
            row->prefab, 0, this, [self]() { return self ? self->topItem.get() : nullptr; },
            [self](SceneObject*) {
                HitPillar* h = self.get();
                if (!h) return;
                h->posZ = h->object()->position().z;
                h->bLoaded = true;
                h->onOrnamentLoaded();
            });
    }
    if (bedNum <= 0) bedNum = 1;
    if (!bedItems.empty()) {
        SceneObject* first = bedItems[0].get();
        for (int i = 1; first && i < bedNum; ++i) {
            SceneObject* copy = RunUtil::cloneObject(first, first->parent());
            if (!copy) break;
            // Each copy is turned 5 degrees further than the one before: with bedNum 6, five
            // copies stand at -5 to -25.
            copy->setLocalEulerAngles(glm::vec3(0, -5.0f * i, 0));
            bedItems.emplace_back(copy);
        }
    }
    // The bonus goes in before hp_, oriHp_ and the coins are taken from initHp: 300 with a bonus
    // of 200 is worth 5 coins. A second call would add the bonus again.
    initHp += bonusHp;
    hp_ = std::max(initHp, 0);
    oriHp_ = initHp;
    refreshItem();
    deadAddCoin = coinsFor(initHp);
    particleDeadUps = {"Assets/Artist/effect/prefab/fx_word_fycg.prefab"};
}

void HitPillar::onDestroy() {
    KVEventDispatcher::RemoveEvent(this);
    for (auto& [path, objs] : effectDictList) {
        // Returns the effects still out, last borrowed first; those already put back have left the
        // list.
        for (auto it = objs.rbegin(); it != objs.rend(); ++it)
            if (SceneObject* o = it->get()) EffectPool::putBack(0, path, o);
    }
    effectDictList.clear();
}

void HitPillar::testUpdate(bool bVisible) {
    // A broken pillar is left alone, so culling cannot show it again.
    if (hp_ > 0 && bLoaded) object()->setActive(bVisible);
}

void HitPillar::hitByNode(const GamePropNode& node, const glm::vec3& p) {
    // Some kinds deal their hurt after a delay, when the pillar may be gone. No bullet is
    // involved, hence the null.
    engine::WeakRef<HitPillar> self(this);
    PropHurtBox::dealByKind(node.propId, node.getHurtNum(), this, [self, p](int h) {
        if (HitPillar* s = self.get()) s->doHurt(h, p, nullptr);
    });
}

bool HitPillar::hitEffectDue() { return RunUtil::throttle(lastPlayHitParticleTime, 0.1f); }

void HitPillar::hideSoon() {
    auto seq = engine::Tweens::sequence();
    seq->setTarget(object());
    seq->appendInterval(0.1f);
    engine::WeakRef<SceneObject> o(object());
    seq->appendCallback([o]() {
        if (o) o->setActive(false);
    });
}

void HitPillar::showEffect(const std::string& path, const glm::vec3& pos, float scale, float seconds) {
    if (path.empty()) return;
    engine::WeakRef<HitPillar> self(this);
    // The effect hangs under the pillar's parent, so it stays visible when hideSoon hides the
    // pillar.
    EffectPool::place(
        path, this, [self]() { return self ? self->object()->parent() : nullptr; },
        {pos, false, false, scale},
        [self, path, seconds](SceneObject* eff) {
            if (HitPillar* h = self.get()) h->addPoolBackEffect(seconds, path, eff);
        });
}

void HitPillar::showBurst() {
    showEffect(particleDeadUps.empty() ? "" : particleDeadUps[0], object()->position() - glm::vec3(0, 2, 0), 2,
               1.3f);
}

void HitPillar::addPoolBackEffect(float dur, const std::string& path, SceneObject* obj) {
    // Listed before tryPoolBack, which for a dur of 0 or less returns the effect at once and must
    // find the entry to erase it.
    effectDictList[path].emplace_back(obj);
    tryPoolBack(dur, path, obj);
}

void HitPillar::tryPoolBack(float dur, const std::string& path, SceneObject* obj) {
    engine::WeakRef<HitPillar> self(this);
    engine::WeakRef<SceneObject> ref(obj);
    auto putBack = [self, path, ref]() {
        SceneObject* o = ref.get();
        if (!o) return;
        // The entry is erased before the effect goes back, or onDestroy would return it a second
        // time. The put itself does not need the pillar.
        if (HitPillar* h = self.get()) {
            auto it = h->effectDictList.find(path);
            if (it != h->effectDictList.end()) {
                auto& v = it->second;
                v.erase(std::remove_if(v.begin(), v.end(), [o](auto& r) { return r.refersTo(o); }), v.end());
            }
        }
        EffectPool::putBack(0, path, o);
    };
    if (dur <= 0) {
        putBack();
        return;
    }
    Timer::callLater(dur, putBack, this);
}
