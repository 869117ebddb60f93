#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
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
    rows_.clear();
    oldRows_.clear();
    rowStart_.clear();
    oldStart_.clear();
    contacts_.clear();
    freeContacts_.clear();
    enters_.clear();
    pairsSorted_ = false;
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
    if (!pairsSorted_) {
        sortedPairs_.clear();
        for (const PairRow& r : rows_) sortedPairs_.emplace_back(r.a, r.b);
        std::sort(sortedPairs_.begin(), sortedPairs_.end());
        pairsSorted_ = true;
    }
    return std::binary_search(sortedPairs_.begin(), sortedPairs_.end(),
                              std::make_pair(std::min(a->objectId(), b->objectId()),
                                             std::max(a->objectId(), b->objectId())));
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
    std::vector<int>& solids = solids_;
    solids.clear();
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
    // Colliders and their objects sit all over the heap: each is asked for well before it is read, in
    // two stages (the collider, then its object's flags and transform).
    constexpr size_t kNear = 6, kFar = 12;
    const size_t n = colliders_.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + kFar < n) {
            const char* far = reinterpret_cast<const char*>(colliders_[k + kFar]);
            __builtin_prefetch(far);
            __builtin_prefetch(far + 64);
        }
        if (k + kNear < n) {
            if (const char* o = reinterpret_cast<const char*>(colliders_[k + kNear]->object()))
                for (int line = 0; line < 4; ++line) __builtin_prefetch(o + 64 * line);
        }
        Collider* c = colliders_[k];
        if (!c->isActiveAndEnabled()) continue;
        lastIndex_.push_back(last != 0 && c->proxyStep_ == last ? c->proxyIndex_ : -1);
        c->proxyStep_ = step_;
        c->proxyIndex_ = static_cast<int>(proxies_.size());
        Proxy p;
        p.c = c;
        p.id = c->objectId();
        p.body = bodyAbove(c);
        p.owner = p.body ? p.body->object() : c->object();
        p.layer = c->object()->layer();
        p.trigger = c->isTrigger();
        buildProxy(p);
        proxies_.push_back(p);
    }
}

void PhysicsWorld::sortSweep(int axis) {
    const int n = static_cast<int>(proxies_.size());
    rank_.assign(order_.size(), -1);
    for (int r = 0; r < static_cast<int>(order_.size()); ++r) rank_[order_[r].second] = r;
    // Between steps the order barely changes: on the same axis, last step's order is kept for the
    // colliders still taking part and re-sorted by insertion (nearly linear); newcomers are sorted
    // on their own and merged in. The order is the same a full sort gives: (bound, index) pairs are
    // all distinct.
    if (sortAxis_ == axis && !order_.empty()) {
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
}

void PhysicsWorld::collide() {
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
    sortSweep(axis);
    // Each layer's boxes are also listed by their places in the sweep. A box meets only the later boxes
    // of the layers it collides with (the matrix is symmetric), so pairs the matrix forbids are never
    // walked.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    sweep_.resize(n);
    for (int y = 0; y < 32; ++y) layerBoxes_[y].clear();
    uint32_t present = 0;
    for (int r = 0; r < n; ++r) {
        const int i = order_[r].second;
        const Proxy& p = proxies_[i];
        int was = lastIndex_[i];
        int lastRank = was >= 0 && was < static_cast<int>(rank_.size()) ? rank_[was] : -1;
        if (lastRank >= static_cast<int>(rowStart_.size()) - 1) lastRank = -1;  // no rows kept (a reset)
        // Field by field: a whole new box copied in costs more here.
        SweepBox& box = sweep_[r];
        box.lo[0] = p.lo[axis];
        box.lo[1] = p.lo[u];
        box.lo[2] = p.lo[v];
        box.hi[0] = p.hi[axis];
        box.hi[1] = p.hi[u];
        box.hi[2] = p.hi[v];
        box.owner = p.owner;
        box.id = p.id;
        box.proxy = i;
        box.lastRank = lastRank;
        box.trigger = p.trigger;
        box.collides = 0;  // other layers collide with nothing
        box.layerBit = 0;
        if (p.layer >= 0 && p.layer < 32) {
            box.collides = matrix_[p.layer];
            box.layerBit = 1u << p.layer;
            layerBoxes_[p.layer].push_back({{box.lo[0], box.lo[1], box.lo[2]}, {box.hi[0], box.hi[1], box.hi[2]}, r});
            present |= box.layerBit;
        }
    }
    oldRows_.swap(rows_);
    oldStart_.swap(rowStart_);
    rows_.clear();
    rowStart_.assign(n + 1, 0);
    pairsSorted_ = false;
    std::fill(std::begin(layerNext_), std::end(layerNext_), 0);
    // In each of those layers, the boxes after this one whose low bound is not past its high bound. The
    // later one is tested against the earlier, as it always was. Most boxes met this way are apart, so
    // the bounds are tested first, all in one branch.
    for (int i = 0; i < n; ++i) {
        rowStart_[i] = static_cast<int>(rows_.size());
        const SweepBox& q = sweep_[i];
        const float end = q.hi[0];
        const float qlo = q.lo[0], qlu = q.lo[1], qhu = q.hi[1], qlv = q.lo[2], qhv = q.hi[2];
        int cursor = q.lastRank >= 0 ? oldStart_[q.lastRank] : 0;
        for (uint32_t layers = q.collides & present; layers; layers &= layers - 1) {
            const int y = std::countr_zero(layers);
            const std::vector<LayerBox>& boxes = layerBoxes_[y];
            const int count = static_cast<int>(boxes.size());
            int& k = layerNext_[y];
            while (k < count && boxes[k].place <= i) ++k;  // only moves forward as i grows
            for (int m = k; m < count && boxes[m].lo[0] <= end; ++m) {
                const LayerBox& b = boxes[m];
                if ((b.lo[1] > qhu) | (qlu > b.hi[1]) | (b.lo[2] > qhv) | (qlv > b.hi[2]) | (qlo > b.hi[0]))
                    continue;
                const SweepBox& p = sweep_[b.place];
                if (!p.trigger && !q.trigger) continue;
                if (p.owner == q.owner) continue;  // parts of one body never touch each other
                if (!ShapeTest::overlap(proxies_[p.proxy].shape, proxies_[q.proxy].shape)) continue;
                touch(q, p, cursor);
            }
        }
    }
    rowStart_[n] = static_cast<int>(rows_.size());
}

// The pair's entry in a box's row of the last step, searched from `from` on and round, or -1.
int PhysicsWorld::findOld(int lastRank, uint64_t a, uint64_t b, int from) const {
    if (lastRank < 0) return -1;
    const int lo = oldStart_[lastRank], hi = oldStart_[lastRank + 1];
    for (int e = from; e < hi; ++e)
        if (oldRows_[e].a == a && oldRows_[e].b == b) return e;
    for (int e = lo; e < from && e < hi; ++e)
        if (oldRows_[e].a == a && oldRows_[e].b == b) return e;
    return -1;
}

// A pair found this step: q before p in the sweep. Between steps a box meets mostly the same others in
// the same order, so its row of the last step is searched from where the last find left off; a pair
// whose boxes swapped places is in the other's row.
void PhysicsWorld::touch(const SweepBox& q, const SweepBox& p, int& cursor) {
    const uint64_t a = std::min(q.id, p.id), b = std::max(q.id, p.id);
    int e = findOld(q.lastRank, a, b, cursor);
    if (e >= 0) {
        cursor = e + 1;
    } else if (p.lastRank >= 0) {
        e = findOld(p.lastRank, a, b, oldStart_[p.lastRank]);
    }
    if (e >= 0) {
        oldRows_[e].found = true;
        rows_.push_back({a, b, oldRows_[e].contact, false});
        return;
    }
    Collider* ca = proxies_[q.proxy].c;
    Collider* cb = proxies_[p.proxy].c;
    if (ca->objectId() != a) std::swap(ca, cb);
    int slot;
    if (freeContacts_.empty()) {
        slot = static_cast<int>(contacts_.size());
        contacts_.emplace_back();
    } else {
        slot = freeContacts_.back();
        freeContacts_.pop_back();
    }
    contacts_[slot] = {a, b, ca, cb, ca->aliveToken(), cb->aliveToken()};
    rows_.push_back({a, b, slot, false});
    enters_.push_back(slot);
}

namespace {
// Appends the enabled components of the collider's object and of its body's object, if that is
// another one.
void collectReceivers(Collider& self, std::vector<WeakRef<Component>>& out) {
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
// itself on a hit does not hide the hit from what it struck. The receivers go on top of a shared list
// and come off after: a hook that steps the world again stacks its own above.
void deliver(std::vector<WeakRef<Component>>& receivers, Collider* self, const std::weak_ptr<char>& selfToken,
             Collider* o, const std::weak_ptr<char>& otherToken, bool enter) {
    if (selfToken.expired() || !self->isAlive() || otherToken.expired()) return;
    const size_t base = receivers.size();
    collectReceivers(*self, receivers);
    for (size_t i = base; i < receivers.size(); ++i) {
        Component* c = receivers[i].get();
        if (otherToken.expired()) break;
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
    receivers.resize(base);
}
}  // namespace

void PhysicsWorld::dispatch() {
    std::vector<Contact> exits, enters;
    exits.swap(exiting_);
    enters.swap(entering_);
    // The last step's pairs this step did not find are gone: an exit only when both are still there
    // and taking part.
    for (const PairRow& r : oldRows_) {
        if (r.found) continue;
        Contact& c = contacts_[r.contact];
        bool there =
            !c.ta.expired() && !c.tb.expired() && c.ca->isActiveAndEnabled() && c.cb->isActiveAndEnabled();
        if (there) exits.push_back(std::move(c));
        c = Contact{};
        freeContacts_.push_back(r.contact);
    }
    oldRows_.clear();
    for (int slot : enters_) enters.push_back(contacts_[slot]);
    enters_.clear();
    // Exits, then enters, each in pair order. Handlers may destroy, move or add colliders (or reset the
    // world); every delivery checks its refs again.
    std::sort(exits.begin(), exits.end());
    std::sort(enters.begin(), enters.end());
    for (const Contact& c : exits) {
        deliver(receivers_, c.ca, c.ta, c.cb, c.tb, false);
        deliver(receivers_, c.cb, c.tb, c.ca, c.ta, false);
    }
    for (const Contact& c : enters) {
        deliver(receivers_, c.ca, c.ta, c.cb, c.tb, true);
        deliver(receivers_, c.cb, c.tb, c.ca, c.ta, true);
    }
    exits.clear();
    enters.clear();
    if (exiting_.empty()) exiting_.swap(exits);
    if (entering_.empty()) entering_.swap(enters);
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
    collide();
    dispatch();
}

}  // namespace engine
