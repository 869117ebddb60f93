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
    using Live = Component*;
    // A copy of the live components in hook order, the hook's own: a hook may step the engine or
    // create objects while its caller iterates. The objects keep the lists between changes.
    std::vector<Live> takeLive();

    std::unique_ptr<PhysicsWorld> physics_;  // outlives the objects (colliders unregister from it)
    std::unique_ptr<SceneObject> root_;
    std::vector<int> hookIds_;
    struct Pending {
        Object* obj;
        std::weak_ptr<char> token;
        bool isComponent;
    };
    std::vector<Pending> pending_;
};

}  // namespace engine
