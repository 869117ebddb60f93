/*
 * Drives scene objects from four engine phases: Update runs starts and then updates, Physics runs
 * the fixed hooks and then steps the world, LateUpdate runs the late hooks, and EndOfFrame frees
 * what was destroyed. Hook passes walk a snapshot of the live components, and LiveCheck filters it
 * as they go, because a hook may create, disable or free components. destroyLater() marks and
 * queues, while runEndOfFrame() does the freeing.
 */
#include "engine/scene/Scene.h"

#include <exception>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/FreedComponents.h"
#include "engine/scene/Layers.h"

namespace engine {

Scene& Scene::instance() {
    static Scene scene;
    return scene;
}

Scene::Scene() : physics_(std::make_unique<PhysicsWorld>()), root_(std::make_unique<SceneObject>("")) {
    // The root is the unnamed parent of top-level objects; the flag makes destroyLater() refuse
    // it.
    root_->isRoot_ = true;
    attach();
}

Scene::~Scene() {
    // Free the objects while the physics world they unregister from still exists.
    root_.reset();
}

void Scene::attach() {
    Engine& e = Engine::instance();
    // Removing the old hooks first keeps a repeated attach, as in reset(), from running a phase
    // twice.
    for (int id : hookIds_) e.removeHook(id);
    hookIds_ = {
        e.addHook(FramePhase::Update, [this] { runUpdate(); }),
        e.addHook(FramePhase::Physics, [this] { runPhysics(Engine::instance().clock().deltaTime()); }),
        e.addHook(FramePhase::LateUpdate, [this] { runLateUpdate(); }),
        e.addHook(FramePhase::EndOfFrame, [this] { runEndOfFrame(); }),
    };
}

void Scene::reset() {
    while (root_->childCount() > 0) root_->child(root_->childCount() - 1)->destroyImmediate();
    // The objects are gone by now, so what is still queued is dropped rather than flushed.
    pending_.clear();
    physics_->reset();
    Layers::reset();
    RenderSettings::instance().reset();
    attach();
}

SceneObject* Scene::createObject(std::string name, SceneObject* parent) {
    SceneObject* target = parent ? parent : root_.get();
    auto obj = std::make_unique<SceneObject>(std::move(name));
    SceneObject* raw = obj.get();
    // The parent's list owns the object from here on; raw stays valid when the list grows, because
    // only the owning pointers move.
    target->children_.push_back(std::move(obj));
    raw->attachTo(target);
    return raw;
}

SceneObject* Scene::find(std::string_view name, bool includeInactive) const {
    for (auto& top : root_->children_) {
        // A skipped top-level object hides its whole subtree from the search.
        if (!top->isAlive() || (!includeInactive && !top->activeSelf())) continue;
        if (top->name() == name) return top.get();
        SceneObject* found = nullptr;
        top->visit(includeInactive, [&](const SceneObject& o) {
            if (o.name() == name) found = const_cast<SceneObject*>(&o);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

std::vector<Scene::Live> Scene::takeLive() { return root_->liveComponents(); }

namespace {
// Whether a listed component is still to get its hook: while the scene is unchanged since the walk,
// yes; after a change it must not have been freed since, and be alive, enabled and in an active
// hierarchy.
class LiveCheck {
  public:
    // Must be created right after the list is taken, since a change between the two would go
    // unnoticed.
    LiveCheck() : version_(sceneVersion()) {
        auto& f = freedComponents();
        ++f.watchers;
        // Entries already present belong to an outer walk and predate this list, so they are
        // passed over.
        from_ = seen_ = f.list.size();
    }
    ~LiveCheck() {
        auto& f = freedComponents();
        // Walks nest when a hook steps the engine; only the last one to end may clear the list, or
        // an outer walk would lose addresses it has not read yet.
        if (--f.watchers == 0) f.list.clear();
    }
    LiveCheck(const LiveCheck&) = delete;
    LiveCheck& operator=(const LiveCheck&) = delete;
    uint64_t version() const { return version_; }

    Component* operator()(Component* c) {
        if (sceneVersion() == version_) return c;
        auto& f = freedComponents();
        // Takes in only the addresses added since the last check: with seen_ at 2 and three
        // entries, just the third is inserted.
        for (; seen_ < f.list.size(); ++seen_) freed_.insert(f.list[seen_]);
        // Compares the address before c is touched, as it may point to freed memory. A new
        // component at a reused address is skipped too, for the rest of this walk.
        if (seen_ > from_ && freed_.count(c)) return nullptr;
        return c->isActiveAndEnabled() ? c : nullptr;
    }

  private:
    uint64_t version_;
    size_t from_, seen_;
    std::unordered_set<const void*> freed_;
};
}  // namespace

void Scene::runStarts() {
    // Components that appear during a start get theirs in the same pass, up to a bound.
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<Live> list = takeLive();
        LiveCheck still;
        bool any = false;
        for (Component* listed : list) {
            Component* c = still(listed);
            if (!c || c->started_ || !c->awoken_) continue;
            // Set before the call, so a start that throws is not repeated and one that steps the
            // engine is not entered again.
            c->started_ = true;
            any = true;
            try {
                c->start();
            } catch (const std::exception& e) {
                Log::error(str("start threw: ", e.what()));
            }
        }
        // A pass that started nothing ends the loop; after the eighth, components still waiting
        // get their start in a later update.
        if (!any) return;
    }
}

void Scene::callHook(Hook hook) {
    // The list is this call's own: a hook may step the engine or create objects while we iterate.
    std::vector<Live> list = takeLive();
    LiveCheck still;
    const unsigned char empty = hook == Hook::Fixed    ? Component::kNoFixed
                                : hook == Hook::Update ? Component::kNoUpdate
                                                       : Component::kNoLate;
    for (Component* listed : list) {
        Component* c = still(listed);
        // A component created during this walk is not in the list, and one not yet started waits
        // for runStarts(). The empty bit is set by the default hook itself, so that default runs
        // at least once before it is skipped.
        if (!c || !c->started_ || (c->emptyHooks_ & empty)) continue;
        try {
            switch (hook) {
                case Hook::Fixed:
                    c->fixedUpdate();
                    break;
                case Hook::Update:
                    c->update();
                    break;
                case Hook::Late:
                    c->lateUpdate();
                    break;
            }
        } catch (const std::exception& e) {
            Log::error(str("component hook threw: ", e.what()));
        }
    }
}

void Scene::runUpdate() {
    runStarts();
    callHook(Hook::Update);
}

void Scene::runPhysics(double dt) {
    if (dt <= 0) return;  // paused game time: no fixed step, no contacts
    // Runs once per call, before a single step that covers the whole dt.
    callHook(Hook::Fixed);
    physics_->step(static_cast<float>(dt));
}

void Scene::runLateUpdate() { callHook(Hook::Late); }

void Scene::destroyLater(SceneObject* obj) {
    // Refusing an object that is no longer alive keeps it from being queued twice.
    if (!obj || obj->isRoot_ || !obj->isAlive()) return;
    // The token lets the flush notice that the object was freed in the meantime, and the flag
    // tells it which type to cast back to.
    pending_.push_back({obj, obj->aliveToken(), false});
    obj->markSubtreeDestroyed();
}

void Scene::destroyLater(Component* comp) {
    if (!comp || !comp->isAlive()) return;
    pending_.push_back({comp, comp->aliveToken(), true});
    comp->markDestroyed();
    sceneChanged();
    if (comp->object_) comp->object_->liveChanged();
}

// What is still queued after the eighth pass stays in pending_ for the next call.
void Scene::runEndOfFrame() {
    // onDestroy hooks may queue more destroys; those go in the same flush, up to a bound.
    for (int pass = 0; pass < 8 && !pending_.empty(); ++pass) {
        std::vector<Pending> work;
        // Empties the queue before any hook runs, so new destroys land in pending_ and do not
        // disturb the loop over work.
        work.swap(pending_);
        for (auto& p : work) {
            if (p.token.expired()) continue;  // freed with an ancestor already
            if (p.isComponent) {
                auto* c = static_cast<Component*>(p.obj);
                if (c->object_) c->object_->removeComponent(c);
            } else {
                auto* o = static_cast<SceneObject*>(p.obj);
                o->runOnDestroy();
                // An onDestroy hook may itself have freed this object, so the token is checked
                // again before o is used.
                if (p.token.expired()) continue;
                // self takes ownership from the parent and frees the object, children included, at
                // the end of this block.
                std::unique_ptr<SceneObject> self = o->detach();
            }
        }
    }
}

}  // namespace engine
