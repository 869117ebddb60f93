/*
 * Dresses a hero through asynchronous asset loads. Each function starts a RunAssets load and
 * finishes in a callback that may run much later, so callbacks hold the hero by weak reference and
 * stop once it is gone. The slots passed as raw pointers (request, model, ring, loading) belong to
 * the caller's hero and are touched only after that check. addRing is built on placeEffect, while
 * loadModel and wearPendant have their own guards against overlapping loads.
 */
#include "modes/challenge/RoleLooks.h"

#include <glm/glm.hpp>

#include "framework/core/Timer.h"
#include "modes/challenge/GameGuaJianChallenge.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunUtil.h"

using engine::SceneObject;

// self is weak because the hero can be destroyed while the asset loads; the parent getter then
// returns null and the callback leaves before touching anything.
void RoleLooks::placeEffect(engine::Component* hero, const std::string& path, float up, float seconds, Placed done) {
    if (path.empty() || !hero) return;
    engine::WeakRef<engine::Component> self(hero);
    RunAssets::loadAndCreate(
        path, 0, hero, [self]() { return self ? self->object() : nullptr; },
        [self, up, seconds, done](SceneObject* eff) {
            engine::Component* me = self.get();
            if (!eff || !me) return;
            eff->setPosition(me->object()->position() + glm::vec3(0, up, 0));
            // Each effect goes after its own time, whatever came after it.
            if (seconds > 0) {
                // The effect is held weakly, since it may be gone before its time is up; the timer
                // is tied to the hero component.
                engine::WeakRef<SceneObject> ref(eff);
                Timer::callLater(
                    seconds,
                    [ref]() {
                        if (SceneObject* e = ref.get()) {
                            e->setParent(nullptr, true);
                            e->destroyImmediate();
                        }
                    },
                    me);
            }
            if (done) done(eff);
        });
}

void RoleLooks::loadModel(engine::Component* hero, const std::string& path, int* request,
                          engine::WeakRef<SceneObject>* model, Placed placed) {
    if (path.empty() || !hero) return;
    // Each ask takes the next number. With asks 1 and 2 under way, *request is 2: model 2 is put
    // in the slot whenever it comes, and model 1 fails the comparison and is destroyed, even if it
    // arrives last.
    int ask = ++*request;
    engine::WeakRef<engine::Component> self(hero);
    // The slots live on the hero: used only while it does.
    RunAssets::loadAndCreate(
        path, 0, hero, [self]() { return self ? self->object() : nullptr; },
        [self, ask, request, model, placed](SceneObject* m) {
            engine::Component* me = self.get();
            if (!m || !me) return;
            if (ask != *request) {
                m->destroyImmediate();
                return;
            }
            // The old model goes only now that the new one is here, so the hero is not left bare
            // during the load. The colliders are handled after the swap, when the old model's are
            // gone.
            if (SceneObject* old = model->get()) old->destroyImmediate();
            model->reset(m);
            RunUtil::giveChildCollidersOwnBodies(me->object());
            if (placed) placed(m);
        });
}

void RoleLooks::addRing(engine::Component* hero, const std::string& path, engine::WeakRef<SceneObject>* ring) {
    engine::WeakRef<engine::Component> self(hero);
    // Zero seconds means no removal timer: the ring stays until a later one replaces it in the
    // slot.
    placeEffect(hero, path, 1.1f, 0, [self, ring](SceneObject* r) {
        if (!self) return;
        if (SceneObject* old = ring->get()) old->destroyImmediate();
        ring->reset(r);
    });
}

void RoleLooks::wearPendant(engine::Component* hero, SceneObject* root, int level, const std::string& bgEff,
                            bool* loading) {
    if (!root || !hero) return;
    root->setActive(true);
    // Shared by both paths below, the pendant already there and the one just loaded. The
    // background is parented through a weak reference, as its root may go during the load.
    auto renew = [level, bgEff](GameGuaJianChallenge* g) {
        if (!g) return;
        if (level > 1) g->showLightEff();
        SceneObject* bg = g->bgEffRoot.get();
        if (!bgEff.empty() && bg)
            RunAssets::loadAndCreate(
                bgEff, 0, g, [ref = engine::WeakRef<SceneObject>(bg)]() { return ref.get(); }, [](SceneObject*) {});
    };
    if (root->childCount() > 0) {
        GameGuaJianChallenge* g = root->child(0)->getComponent<GameGuaJianChallenge>();
        if (g) g->cleanBgEff();
        renew(g);
        return;
    }
    // Made once: a second level change while it loads waits for the same pendant.
    if (*loading) return;
    *loading = true;
    engine::WeakRef<engine::Component> self(hero);
    engine::WeakRef<SceneObject> rootRef(root);
    RunAssets::loadAndCreate(
        GameGuaJianChallenge::kPrefab, 0, hero, [rootRef]() { return rootRef.get(); },
        [self, loading, renew](SceneObject* pendant) {
            // The hero check comes first because loading points into the hero. The flag is cleared
            // even when no pendant came, so a later call can try again.
            if (!self) return;
            *loading = false;
            if (pendant) renew(pendant->getComponent<GameGuaJianChallenge>());
        });
}
