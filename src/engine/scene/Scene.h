#pragma once
// The scene: owns the top-level objects (through a hidden root) and drives component hooks from the
// engine's frame phases: pending starts then update (Update), fixedUpdate and the physics step
// (Physics), lateUpdate (LateUpdate), deferred destroys (EndOfFrame).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace engine {

class PhysicsWorld;

class Scene {
  public:
    static Scene& instance();
    ~Scene();

    // Installs the frame hooks into Engine::instance() (again after Engine::reset()).
    void attach();
    // Destroys every object now, resets physics, layers and render settings, and re-attaches the hooks
    // (tests).
    void reset();

    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    // First object by exact name, depth-first over the whole scene (active ones only unless asked).
    SceneObject* find(std::string_view name, bool includeInactive = false) const;
    int rootCount() const { return root_->childCount(); }
    SceneObject* rootObject(int index) const { return root_->child(index); }
    // The hidden root: parent of the top-level objects; never destroy it.
    SceneObject& root() { return *root_; }

    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& top : root_->children_)
            for (T* t : top->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    PhysicsWorld& physics() { return *physics_; }

    // The frame phases; the hooks call these, tests may too.
    void runStarts();
    void runUpdate();
    void runPhysics(double dt);
    void runLateUpdate();
    void runEndOfFrame();

    // Deferred destroys (SceneObject::destroy / Component::destroy use these).
    void destroyLater(SceneObject* obj);
    void destroyLater(Component* comp);

  private:
    Scene();
    enum class Hook { Fixed, Update, Late };
    void callHook(Hook hook);
    // The live components as the last walk found them.
    using Live = Component*;
    // The live components in hook order: the last walk's list while the scene is unchanged since it,
    // else a fresh walk. Taken out of the cache, so a hook that steps the engine walks afresh.
    std::vector<Live> takeLive();
    void keepLive(std::vector<Live>&& list, uint64_t version);

    std::unique_ptr<PhysicsWorld> physics_;  // outlives the objects (colliders unregister from it)
    std::unique_ptr<SceneObject> root_;
    std::vector<int> hookIds_;
    struct Pending {
        Object* obj;
        std::weak_ptr<char> token;
        bool isComponent;
    };
    std::vector<Pending> pending_;
    std::vector<Live> live_;
    uint64_t liveVersion_ = 0;
    bool liveValid_ = false;
    size_t liveHint_ = 0;
};

}  // namespace engine
