#pragma once
// The game screens' prop activation: one list per prop kind, filled from a stage's scene and walked
// every 0.05 s. A prop (any class with bLoaded, posZ, needCheckVisible(), testUpdate(bVisible)) stays
// hidden while it lies 20 or more units ahead of the hero, is shown once it comes nearer and then
// leaves its list; used-up and passed props leave without being touched; unloaded ones wait.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

class PropActivation {
  public:
    static constexpr float kShowDistance = 20;

    // Every component of T below root (root excluded), depth first.
    template <class T>
    static std::vector<T*> below(engine::SceneObject* root) {
        std::vector<T*> out;
        if (!root) return out;
        for (T* c : root->getComponentsInChildren<T>(true))
            if (c->object() != root) out.push_back(c);
        return out;
    }

    // One pass over a list from its end at hero z (the route runs towards negative z).
    template <class T>
    static void cull(std::vector<engine::WeakRef<T>>& list, float z) {
        for (size_t i = list.size(); i-- > 0;) {
            T* p = list[i].get();
            if (!p) {
                list.erase(list.begin() + static_cast<long>(i));
                continue;
            }
            if (!p->bLoaded) continue;
            if (!p->needCheckVisible() || z < p->posZ) {
                list.erase(list.begin() + static_cast<long>(i));
                continue;
            }
            bool near = std::abs(z - p->posZ) < kShowDistance;
            p->testUpdate(near);
            if (near) list.erase(list.begin() + static_cast<long>(i));
        }
    }

    // Adds p once.
    template <class T>
    static void track(std::vector<engine::WeakRef<T>>& list, T* p) {
        for (auto& r : list)
            if (r.get() == p) return;
        list.emplace_back(p);
    }

    // A new kind, walked after the kinds added before it; returns its list index.
    template <class T>
    size_t addKind() {
        kinds_.push_back(std::make_unique<Kind<T>>());
        return kinds_.size() - 1;
    }
    // The list of kind k, which was added as T.
    template <class T>
    std::vector<engine::WeakRef<T>>& list(size_t k) {
        return static_cast<Kind<T>&>(*kinds_.at(k)).items;
    }
    size_t kindCount() const { return kinds_.size(); }

    // Empties every list.
    void clear() {
        for (auto& k : kinds_) k->clear();
    }
    // Empties every list, then lists every prop of each kind below root.
    void refill(engine::SceneObject* root) {
        clear();
        for (auto& k : kinds_) k->fill(root);
    }
    // Takes posZ anew from every prop below root and lists those not yet listed (a looped stage).
    void relist(engine::SceneObject* root) {
        for (auto& k : kinds_) k->relist(root);
    }
    // The activation pass at hero z, kind by kind in the order they were added.
    void walk(float z) {
        for (auto& k : kinds_) k->walk(z);
    }

  private:
    struct KindBase {
        virtual ~KindBase() = default;
        virtual void clear() = 0;
        virtual void fill(engine::SceneObject* root) = 0;
        virtual void relist(engine::SceneObject* root) = 0;
        virtual void walk(float z) = 0;
    };
    template <class T>
    struct Kind : KindBase {
        std::vector<engine::WeakRef<T>> items;
        void clear() override { items.clear(); }
        void fill(engine::SceneObject* root) override {
            for (T* p : below<T>(root)) items.emplace_back(p);
        }
        void relist(engine::SceneObject* root) override {
            for (T* p : below<T>(root)) {
                p->posZ = p->object()->position().z;
                track(items, p);
            }
        }
        void walk(float z) override { cull(items, z); }
    };
    std::vector<std::unique_ptr<KindBase>> kinds_;
};
