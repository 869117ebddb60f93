#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

namespace engine {

PhysicsWorld& PhysicsWorld::instance() { return Scene::instance().physics(); }

PhysicsWorld::PhysicsWorld() { reset(); }

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::reset() {
    gravity_ = glm::vec3(0, -9.81f, 0);
    std::fill(std::begin(matrix_), std::end(matrix_), 0xFFFFFFFFu);
    contacts_.clear();
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (collide) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (matrix_[a] >> b) & 1u;
}

// Registered items know their slot, so removal is a swap with the last one.
template <class T>
void PhysicsWorld::addIndexed(std::vector<T*>& list, T* item) {
    item->worldIndex_ = static_cast<int>(list.size());
    list.push_back(item);
}
template <class T>
void PhysicsWorld::removeIndexed(std::vector<T*>& list, T* item) {
    int i = item->worldIndex_;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != item) return;
    list[i] = list.back();
    list[i]->worldIndex_ = i;
    list.pop_back();
    item->worldIndex_ = -1;
}

void PhysicsWorld::addCollider(Collider* c) { addIndexed(colliders_, c); }
void PhysicsWorld::removeCollider(Collider* c) { removeIndexed(colliders_, c); }
void PhysicsWorld::addBody(RigidBody* b) { addIndexed(bodies_, b); }
void PhysicsWorld::removeBody(RigidBody* b) { removeIndexed(bodies_, b); }

bool PhysicsWorld::inContact(const Collider* a, const Collider* b) const {
    if (!a || !b) return false;
    Contact key{std::min(a->objectId(), b->objectId()),
                std::max(a->objectId(), b->objectId()),
                nullptr,
                nullptr,
                {},
                {}};
    return std::binary_search(contacts_.begin(), contacts_.end(), key);
}

void PhysicsWorld::integrate(float dt) {
    for (RigidBody* b : bodies_) {
        if (b->isKinematic_ || !b->isActiveAndEnabled()) continue;
        b->grounded_ = false;
        if (b->useGravity_) b->velocity_ += gravity_ * dt;
        SceneObject* o = b->object();
        o->setPosition(o->position() + b->velocity_ * dt);
    }
}

RigidBody* PhysicsWorld::bodyAbove(const Collider* c) const {
    // bodyObjects_ lists the objects with an active body, sorted, so no component search per collider.
    if (bodyObjects_.empty()) return nullptr;
    for (SceneObject* o = c->object(); o; o = o->parent()) {
        auto it = std::lower_bound(bodyObjects_.begin(), bodyObjects_.end(), o,
                                   [](const auto& e, SceneObject* k) { return e.first < k; });
        if (it != bodyObjects_.end() && it->first == o) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::buildProxy(Proxy& p) const {
    const Collider* c = p.c;
    SceneObject* o = c->object();
    WorldShape& s = p.shape;
    s.center = o->transformPoint(c->center());
    glm::vec3 scale = glm::abs(o->lossyScale());
    if (c->shape() == Collider::Shape::Sphere) {
        s.sphere = true;
        s.radius = static_cast<const SphereCollider*>(c)->radius() * std::max({scale.x, scale.y, scale.z});
    } else {
        s.sphere = false;
        s.axes = glm::mat3_cast(o->rotation());
        s.half = glm::abs(static_cast<const BoxCollider*>(c)->size()) * scale * 0.5f;
    }
    s.bounds(p.lo, p.hi);
}

void PhysicsWorld::resolveSolids() {
    std::vector<int> solids;
    for (int i = 0; i < static_cast<int>(proxies_.size()); ++i)
        if (!proxies_[i].trigger) solids.push_back(i);
    if (solids.size() < 2) return;
    // Each dynamic body is pushed out of the solid colliders that are not its own.
    for (RigidBody* b : bodies_) {
        if (b->isKinematic_ || !b->isActiveAndEnabled()) continue;
        for (int iter = 0; iter < 4; ++iter) {
            bool moved = false;
            for (int mi : solids) {
                if (proxies_[mi].body != b) continue;
                for (int oi : solids) {
                    const Proxy& mine = proxies_[mi];
                    const Proxy& other = proxies_[oi];
                    if (other.body == b || !layersCollide(mine.layer, other.layer)) continue;
                    glm::vec3 push;
                    if (!ShapeTest::penetration(mine.shape, other.shape, push)) continue;
                    SceneObject* o = b->object();
                    o->setPosition(o->position() + push);
                    float len = glm::length(push);
                    if (len > 1e-7f) {
                        glm::vec3 n = push / len;
                        float vn = glm::dot(b->velocity_, n);
                        if (vn < 0) b->velocity_ -= vn * n;
                        if (n.y > 0.5f) b->grounded_ = true;
                    }
                    for (Proxy& p : proxies_)
                        if (p.body == b) buildProxy(p);
                    moved = true;
                }
            }
            if (!moved) break;
        }
    }
}

void PhysicsWorld::gather() {
    bodyObjects_.clear();
    for (RigidBody* b : bodies_)
        if (b->isActiveAndEnabled()) bodyObjects_.emplace_back(b->object(), b);
    // The first body of an object wins, as getComponent would find it.
    std::stable_sort(bodyObjects_.begin(), bodyObjects_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    proxies_.clear();
    lastIndex_.clear();
    static uint64_t steps = 0;
    const uint64_t last = step_;
    step_ = ++steps;
    for (Collider* c : colliders_) {
        if (!c->isActiveAndEnabled()) continue;
        lastIndex_.push_back(last != 0 && c->proxyStep_ == last ? c->proxyIndex_ : -1);
        c->proxyStep_ = step_;
        c->proxyIndex_ = static_cast<int>(proxies_.size());
        Proxy p;
        p.c = c;
        p.body = bodyAbove(c);
        p.owner = p.body ? p.body->object() : c->object();
        p.layer = c->object()->layer();
        p.trigger = c->isTrigger();
        buildProxy(p);
        proxies_.push_back(p);
    }
}

void PhysicsWorld::collide(std::vector<Contact>& now) {
    // Sweep and prune along the axis where the bounds spread most.
    const int n = static_cast<int>(proxies_.size());
    glm::vec3 mean(0), sq(0);
    for (const Proxy& p : proxies_) {
        glm::vec3 c = (p.lo + p.hi) * 0.5f;
        mean += c;
        sq += c * c;
    }
    int axis = 0;
    if (n > 0) {
        glm::vec3 var = sq / float(n) - (mean / float(n)) * (mean / float(n));
        axis = var.x >= var.y ? (var.x >= var.z ? 0 : 2) : (var.y >= var.z ? 1 : 2);
    }
    // Between steps the order barely changes: on the same axis, last step's order is kept for the
    // colliders still taking part and re-sorted by insertion (nearly linear); newcomers are sorted
    // on their own and merged in. The order is the same a full sort gives: (bound, index) pairs are
    // all distinct.
    if (sortAxis_ == axis && !order_.empty()) {
        rank_.assign(order_.size(), -1);
        for (int r = 0; r < static_cast<int>(order_.size()); ++r) rank_[order_[r].second] = r;
        kept_.assign(order_.size(), -1);
        fresh_.clear();
        for (int i = 0; i < n; ++i) {
            int was = lastIndex_[i];
            if (was >= 0 && was < static_cast<int>(rank_.size()) && rank_[was] >= 0)
                kept_[rank_[was]] = i;
            else
                fresh_.emplace_back(proxies_[i].lo[axis], i);
        }
        order_.clear();
        for (int i : kept_)
            if (i >= 0) order_.emplace_back(proxies_[i].lo[axis], i);
        for (int i = 1; i < static_cast<int>(order_.size()); ++i) {
            auto e = order_[i];
            int j = i - 1;
            while (j >= 0 && e < order_[j]) {
                order_[j + 1] = order_[j];
                --j;
            }
            order_[j + 1] = e;
        }
        if (!fresh_.empty()) {
            std::sort(fresh_.begin(), fresh_.end());
            size_t mid = order_.size();
            order_.insert(order_.end(), fresh_.begin(), fresh_.end());
            std::inplace_merge(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(mid), order_.end());
        }
    } else {
        order_.resize(n);
        for (int i = 0; i < n; ++i) order_[i] = {proxies_[i].lo[axis], i};
        std::sort(order_.begin(), order_.end());
    }
    sortAxis_ = axis;

    std::vector<int> active;
    for (auto [lo, idx] : order_) {
        const Proxy& p = proxies_[idx];
        for (size_t k = 0; k < active.size();) {
            if (proxies_[active[k]].hi[axis] < p.lo[axis]) {
                active[k] = active.back();
                active.pop_back();
            } else {
                ++k;
            }
        }
        for (int other : active) {
            const Proxy& q = proxies_[other];
            if (!p.trigger && !q.trigger) continue;
            if (p.owner == q.owner) continue;  // parts of one body never touch each other
            if (p.lo.x > q.hi.x || q.lo.x > p.hi.x || p.lo.y > q.hi.y || q.lo.y > p.hi.y || p.lo.z > q.hi.z ||
                q.lo.z > p.hi.z)
                continue;
            if (!layersCollide(p.layer, q.layer)) continue;
            if (!ShapeTest::overlap(p.shape, q.shape)) continue;
            uint64_t ia = p.c->objectId(), ib = q.c->objectId();
            Collider* ca = p.c;
            Collider* cb = q.c;
            if (ia > ib) std::swap(ia, ib), std::swap(ca, cb);
            now.push_back({ia, ib, ca, cb, ca->aliveToken(), cb->aliveToken()});
        }
        active.push_back(idx);
    }
    std::sort(now.begin(), now.end());
}

namespace {
// The enabled components of the collider's object and of its body's object, if that is another one.
void collectReceivers(Collider& self, std::vector<WeakRef<Component>>& out) {
    out.clear();
    SceneObject* o = self.object();
    if (!o || !o->activeInHierarchy()) return;
    for (auto& c : o->components())
        if (c->enabled() && c->isAlive()) out.emplace_back(c.get());
    RigidBody* b = self.attachedBody();
    if (b && b->object() != o && b->object()->activeInHierarchy())
        for (auto& c : b->object()->components())
            if (c->enabled() && c->isAlive()) out.emplace_back(c.get());
}

// The receiver side must be alive; the other side only still in memory, so that a bullet destroying
// itself on a hit does not hide the hit from what it struck.
void deliver(Collider* self, const std::weak_ptr<char>& selfToken, Collider* o,
             const std::weak_ptr<char>& otherToken, bool enter) {
    if (selfToken.expired() || !self->isAlive() || otherToken.expired()) return;
    std::vector<WeakRef<Component>> receivers;
    collectReceivers(*self, receivers);
    for (auto& r : receivers) {
        Component* c = r.get();
        if (otherToken.expired()) return;
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            if (enter)
                c->onTriggerEnter(*o);
            else
                c->onTriggerExit(*o);
        } catch (const std::exception& e) {
            Log::error(str("trigger hook threw: ", e.what()));
        }
    }
}
}  // namespace

void PhysicsWorld::dispatch(std::vector<Contact>& now) {
    std::vector<const Contact*> enters, exits;
    auto a = contacts_.begin();
    auto b = now.begin();
    while (a != contacts_.end() || b != now.end()) {
        if (b == now.end() || (a != contacts_.end() && *a < *b)) {
            // Gone: an exit only when both are still there and taking part.
            bool there = !a->ta.expired() && !a->tb.expired() && a->ca->isActiveAndEnabled() &&
                         a->cb->isActiveAndEnabled();
            if (there) exits.push_back(&*a);
            ++a;
        } else if (a == contacts_.end() || *b < *a) {
            enters.push_back(&*b);
            ++b;
        } else {
            ++a, ++b;
        }
    }
    std::vector<Contact> old;
    old.swap(contacts_);
    contacts_.swap(now);
    // Handlers may destroy, move or add colliders; every delivery checks its refs again.
    for (const Contact* c : exits) {
        deliver(c->ca, c->ta, c->cb, c->tb, false);
        deliver(c->cb, c->tb, c->ca, c->ta, false);
    }
    for (const Contact* c : enters) {
        deliver(c->ca, c->ta, c->cb, c->tb, true);
        deliver(c->cb, c->tb, c->ca, c->ta, true);
    }
}

void PhysicsWorld::step(float dt) {
    gather();
    // Dynamic bodies move in substeps of at most 1/60 s so that a long frame does not drop them
    // through a floor.
    bool dynamic = false;
    for (RigidBody* b : bodies_) dynamic = dynamic || (!b->isKinematic_ && b->isActiveAndEnabled());
    if (dynamic) {
        int subs = std::clamp(static_cast<int>(std::ceil(dt * 60.0f - 1e-4f)), 1, 30);
        for (int i = 0; i < subs; ++i) {
            integrate(dt / subs);
            for (Proxy& p : proxies_)
                if (p.body && !p.body->isKinematic_) buildProxy(p);
            resolveSolids();
        }
    }
    std::vector<Contact> now;
    now.reserve(contacts_.size() + 16);
    collide(now);
    dispatch(now);
}

}  // namespace engine
