#pragma once
// The physics step: integrates dynamic bodies (substeps of at most 1/60 s), pushes them out of solid
// colliders, then finds every overlap that involves a trigger (sweep and prune over world bounds, then
// exact shape tests) and sends enter/exit when the set of overlapping pairs changes. Objects moved by code between steps are seen at
// the next step like any other. Pairs whose layers the matrix forbids never touch. A collider that goes
// inactive, disabled or destroyed leaves its pairs without an exit event.
// Contacts go to the enabled components of the collider's object and of the nearest ancestor with a body.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/PairIndex.h"
#include "engine/physics/ShapeTest.h"

namespace engine {

class Collider;
class Component;
class RigidBody;

class SceneObject;

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    static PhysicsWorld& instance();  // the scene's world

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& g) { gravity_ = g; }

    // The layer matrix; every pair of layers collides until told otherwise.
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    void step(float dt);

    // True while the two colliders are in a reported contact.
    bool inContact(const Collider* a, const Collider* b) const;
    int contactCount() const { return static_cast<int>(contacts_.size()); }

    // Gravity, layer matrix and contacts back to defaults.
    void reset();

    void addCollider(Collider* c);
    void removeCollider(Collider* c);
    void addBody(RigidBody* b);
    void removeBody(RigidBody* b);

  private:
    struct Contact {
        uint64_t a, b;  // collider object ids, a < b
        Collider* ca;
        Collider* cb;
        std::weak_ptr<char> ta, tb;  // memory tokens: a collider destroyed at end of frame still counts
        uint64_t seen;               // the last step that found the pair

        bool operator<(const Contact& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    struct Proxy {
        Collider* c;
        SceneObject* owner;  // the object that holds the nearest body, or the collider's object
        RigidBody* body;     // null when no body above
        int layer;
        bool trigger;
        WorldShape shape;
        glm::vec3 lo, hi;  // world bounds
    };
    // What the sweep reads of a proxy, packed and in sweep order.
    struct SweepBox {
        glm::vec3 lo, hi;
        const SceneObject* owner;
        uint32_t collides;  // the layers this one collides with
        uint32_t layerBit;
        int proxy;
        bool trigger;
    };
    template <class T>
    static void addIndexed(std::vector<T*>& list, T* item);
    template <class T>
    static void removeIndexed(std::vector<T*>& list, T* item);
    void buildProxy(Proxy& p) const;
    RigidBody* bodyAbove(const Collider* c) const;
    void resolveSolids();
    void gather();
    void integrate(float dt);
    void sortSweep(int axis);
    void collide();
    void touch(Collider* ca, Collider* cb);
    void dispatch();

    glm::vec3 gravity_{0, -9.81f, 0};
    uint32_t matrix_[32];
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    std::vector<Contact> contacts_;  // in no order; index_ finds a pair's slot
    PairIndex index_;
    std::vector<Contact> enters_, exits_;  // this step's, kept for their buffers
    std::vector<Proxy> proxies_;
    std::vector<std::pair<float, int>> order_;  // sweep order: (low bound, proxy index)
    std::vector<SweepBox> sweep_;
    std::vector<WeakRef<Component>> receivers_;  // of the deliveries under way
    std::vector<int> lastIndex_;                // per proxy: its index in the last step, or -1
    std::vector<int> rank_, kept_, solids_;
    std::vector<std::pair<float, int>> fresh_;
    uint64_t step_ = 0;  // this step's stamp, unique across worlds
    int sortAxis_ = -1;
    std::vector<std::pair<SceneObject*, RigidBody*>> bodyObjects_;
};

}  // namespace engine
