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
    int contactCount() const { return static_cast<int>(rows_.size()); }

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

        bool operator<(const Contact& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    struct Proxy {
        Collider* c;
        uint64_t id;
        SceneObject* owner;  // the object that holds the nearest body, or the collider's object
        RigidBody* body;     // null when no body above
        int layer;
        bool trigger;
        WorldShape shape;
        glm::vec3 lo, hi;  // world bounds
    };
    // What the sweep reads of a proxy, packed and in sweep order.
    struct SweepBox {
        float lo[3], hi[3];  // world bounds, the sweep axis first, then the two others
        const SceneObject* owner;
        uint32_t collides;  // the layers this one collides with
        uint32_t layerBit;
        uint64_t id;
        int proxy;
        int lastRank;  // its place in the last step's sweep, or -1
        bool trigger;
    };
    // A contact as the sweep finds it, in the row of the pair's first box in sweep order.
    struct PairRow {
        uint64_t a, b;
        int contact;  // its slot in contacts_
        bool found;   // found again by the next step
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
    int findOld(int lastRank, uint64_t a, uint64_t b, int from) const;
    void touch(const SweepBox& q, const SweepBox& p, int& cursor);
    void dispatch();

    glm::vec3 gravity_{0, -9.81f, 0};
    uint32_t matrix_[32];
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    // This step's contacts in rows by sweep order (row r from rowStart_[r]), and the last step's; the
    // colliders and tokens of each sit in a slot of contacts_ that lasts as long as the contact.
    std::vector<PairRow> rows_, oldRows_;
    std::vector<int> rowStart_, oldStart_;
    std::vector<Contact> contacts_;
    std::vector<int> freeContacts_, enters_;
    std::vector<Contact> entering_, exiting_;  // buffers of the deliveries
    mutable std::vector<std::pair<uint64_t, uint64_t>> sortedPairs_;  // for inContact, made on demand
    mutable bool pairsSorted_ = false;
    std::vector<Proxy> proxies_;
    std::vector<std::pair<float, int>> order_;  // sweep order: (low bound, proxy index)
    std::vector<SweepBox> sweep_;
    // A box as its layer's list holds it: the bounds the sweep tests first, read in a row.
    struct LayerBox {
        float lo[3], hi[3];
        int place;  // in sweep_
    };
    std::vector<LayerBox> layerBoxes_[32];  // per layer, its boxes in sweep order
    int layerNext_[32] = {};           // per layer, the first of them after the box being swept
    std::vector<WeakRef<Component>> receivers_;  // of the deliveries under way
    std::vector<int> lastIndex_;                // per proxy: its index in the last step, or -1
    std::vector<int> rank_, kept_, solids_;  // rank_: per last step's proxy, its place in the sweep
    std::vector<std::pair<float, int>> fresh_;
    uint64_t step_ = 0;  // this step's stamp, unique across worlds
    int sortAxis_ = -1;
    std::vector<std::pair<SceneObject*, RigidBody*>> bodyObjects_;
};

}  // namespace engine
