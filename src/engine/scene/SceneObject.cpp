/*
 * Implements a tree of nodes that own their children and components, with three cached results per
 * node: activity through the ancestors, world transform, and the flat list of components with
 * hooks to run. Activity is pushed down at once when a flag or parent changes. Transforms are
 * marked dirty downwards and computed on read, while component lists are marked stale upwards and
 * rebuilt on request. Hooks may change or free nodes, so the loops that run them work from
 * snapshots or recheck what is still alive. Destruction marks the subtree dead, runs onDestroy,
 * then detaches and frees.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <exception>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Euler.h"
#include "engine/scene/FreedComponents.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// A std::exception from a hook is logged and stops there, so the caller's loop goes on to the next
// component. Anything thrown that does not derive from it passes through.
void callSafely(Component* c, void (Component::*hook)(), const char* what) {
    try {
        (c->*hook)();
    } catch (const std::exception& e) {
        Log::error(str(what, " threw: ", e.what()));
    }
}
}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

// Runs no onDestroy hooks; destroyImmediate does that before the object gets here. Children go
// before the object's own components, so a child's destructor still finds its parent's components
// in place.
SceneObject::~SceneObject() {
    sceneChanged();
    for (auto& c : components_) componentFreed(c.get());
    children_.clear();
    components_.clear();
}

void SceneObject::refreshActiveTree() {
    bool on = isRoot_ || (active_ && isAlive() && (!parent_ || parent_->activeTree_));
    // A child's flag depends on this one and its own state, so an unchanged value here means
    // nothing below can change. A child that is itself inactive ends the walk the same way.
    if (on == activeTree_) return;
    activeTree_ = on;
    for (auto& c : children_) c->refreshActiveTree();
}

// Joins the cached lists of the active children, so after one change only the nodes on the path to
// it rebuild. The returned reference is this node's own cache, and the next rebuild overwrites it.
const std::vector<Component*>& SceneObject::liveComponents() const {
    if (!liveStale_) return live_;
    live_.clear();
    if (!isRoot_)
        for (auto& c : components_)
            if (c->enabled_ && c->isAlive() && c->emptyHooks_ != Component::kNoHooks) live_.push_back(c.get());
    // Mostly hidden (pooled) children under the root: each one's flags are asked for some ahead.
    const size_t n = children_.size();
    for (size_t i = 0; i < n; ++i) {
        // Keeps the look-ahead inside the array: with 10 children only i = 0 and i = 1 prefetch.
        if (i + 8 < n) {
            const char* at = reinterpret_cast<const char*>(children_[i + 8].get());
            __builtin_prefetch(at);
            __builtin_prefetch(at + 56);
        }
        const auto& c = children_[i];
        // A hidden child is not asked for its list and may stay stale; setActive marks this node
        // again when the child is shown.
        if (!c->isAlive() || !c->active_) continue;
        const auto& sub = c->liveComponents();
        live_.insert(live_.end(), sub.begin(), sub.end());
    }
    liveStale_ = false;
    return live_;
}

void SceneObject::liveChanged() {
    // A stale object's ancestors are stale already, or it hangs below an inactive one whose showing
    // again marks them.
    for (SceneObject* o = this; o && !o->liveStale_; o = o->parent_) o->liveStale_ = true;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    sceneChanged();
    refreshActiveTree();
    if (parent_) parent_->liveChanged();
    // No hook runs on hiding, nor on showing below an ancestor that is still inactive; the
    // ancestor's own setActive reaches this subtree later.
    if (!active || !activeInHierarchy()) return;
    // Components that were awake before hear they are back, then new ones wake.
    std::vector<WeakRef<Component>> back;
    // Collected before any hook runs, since onEnable may add or remove the very objects being
    // walked.
    visit(false, [&](const SceneObject& o) {
        for (auto& c : o.components_)
            if (c->awoken_ && c->isAlive()) back.emplace_back(c.get());
        return true;
    });
    // An earlier onEnable may have freed this component or hidden its object again, so both are
    // checked just before the call.
    for (auto& ref : back)
        if (Component* c = ref.get(); c && c->object_->activeInHierarchy()) callSafely(c, &Component::onEnable, "onEnable");
    awakeSubtree();
}

SceneObject* SceneObject::parent() const { return parent_ && !parent_->isRoot_ ? parent_ : nullptr; }

void SceneObject::setParent(SceneObject* newParent, bool worldPositionStays) {
    if (isRoot_) return;
    SceneObject* target = newParent ? newParent : &Scene::instance().root();
    if (target == parent_) return;
    // Moving a node below itself would make the subtree own itself and cut it off from the root.
    if (target == this || target->isChildOf(this)) {
        Log::error(str("setParent: ", name_, " cannot become a child of its own subtree"));
        return;
    }
    // The world pose must be read before detach, which clears parent_ and would turn these into
    // values without the old parent.
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scl = lossyScale();
    std::unique_ptr<SceneObject> self = detach();
    if (!self) return;
    // The object becomes the last child of its new parent. Until this line, self is its sole
    // owner.
    target->children_.push_back(std::move(self));
    attachTo(target);
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        glm::vec3 ps = target->isRoot_ ? glm::vec3(1) : target->lossyScale();
        // Local scale is world scale divided by the parent's, per axis: 6 under a parent of 2
        // gives 3. An axis where the parent has 0 keeps the world value, avoiding a division by
        // zero.
        for (int i = 0; i < 3; ++i) scl[i] = ps[i] != 0 ? scl[i] / ps[i] : scl[i];
        setLocalScale(scl);
    }
    // Wakes components that waited under an inactive parent; those already awake are skipped.
    if (activeInHierarchy()) awakeSubtree();
}

SceneObject* SceneObject::createChild(std::string name) {
    return Scene::instance().createObject(std::move(name), this);
}

SceneObject* SceneObject::child(int index) const {
    return index >= 0 && index < childCount() ? children_[index].get() : nullptr;
}

int SceneObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int from = siblingIndex();
    // Out-of-range values land on the nearest end, which is how setAsLastSibling can pass 1 << 30.
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == index) return;
    sceneChanged();
    parent_->liveChanged();
    // index is the final position, counted after the removal: moving A from 0 to 2 in A B C D
    // leaves B C D, then gives B C A D.
    auto self = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + index, std::move(self));
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->isAlive() && c->name_ == name) return c.get();
    return nullptr;
}

SceneObject* SceneObject::findDescendant(std::string_view name) const {
    const SceneObject* found = nullptr;
    // The walk includes inactive objects but skips destroyed subtrees, and returning false ends it
    // at the first match.
    visit(true, [&](const SceneObject& o) {
        if (&o != this && o.name_ == name) found = &o;
        return found == nullptr;
    });
    return const_cast<SceneObject*>(found);
}

SceneObject* SceneObject::findPath(std::string_view path) const {
    const SceneObject* cur = this;
    while (cur && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Empty parts are skipped, so "/arm//hand" finds the same object as "arm/hand".
        if (!part.empty()) cur = cur->findChild(part);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const { return pathFrom(nullptr); }

std::string SceneObject::pathFrom(const SceneObject* ancestor) const {
    std::string out;
    // Builds the path from the leaf upwards. If ancestor is not above this object, the walk ends
    // at the root and the full path comes back.
    for (const SceneObject* o = this; o && !o->isRoot_ && o != ancestor; o = o->parent_)
        out = out.empty() ? o->name_ : o->name_ + "/" + out;
    return out;
}

bool SceneObject::isChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

SceneObject* SceneObject::topLevel() {
    SceneObject* o = this;
    while (o->parent()) o = o->parent();
    return o;
}

// A hold on any ancestor counts, so nested holds wake nothing until the outermost one is released.
bool SceneObject::holdingAwake() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->building_) return true;
    return false;
}

Component* SceneObject::addComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* c = component.get();
    // Set before awake runs, so the hook can already reach its object.
    c->object_ = this;
    components_.push_back(std::move(component));
    sceneChanged();
    liveChanged();
    // Otherwise awake waits for setActive, setParent or releaseAwake to call awakeSubtree. The
    // flag is set before the hook so that a nested awakeSubtree cannot wake the component twice.
    if (activeInHierarchy() && !holdingAwake()) {
        c->awoken_ = true;
        callSafely(c, &Component::awake, "awake");
    }
    return c;
}

void SceneObject::removeComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    // A component that never woke gets no onDestroy. Clearing the flag first keeps a nested
    // removal from running the hook again.
    if (c->awoken_) {
        c->awoken_ = false;
        callSafely(c, &Component::onDestroy, "onDestroy");
    }
    // onDestroy may have added components; find it again.
    it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
    if (it != components_.end()) {
        componentFreed(c);
        components_.erase(it);
    }
    sceneChanged();
    liveChanged();
}

void SceneObject::releaseAwake() {
    building_ = false;
    if (!holdingAwake() && activeInHierarchy()) awakeSubtree();
}

void SceneObject::awakeSubtree() {
    if (holdingAwake()) return;
    // A snapshot, because awake may add components or children; addComponent handles waking those
    // itself.
    std::vector<WeakRef<Component>> todo;
    visit(false, [&](const SceneObject& o) {
        for (auto& c : o.components_)
            if (!c->awoken_ && c->isAlive()) todo.emplace_back(c.get());
        return true;
    });
    for (auto& ref : todo) {
        Component* c = ref.get();
        // Earlier hooks in this loop may have freed, woken or hidden this one.
        if (!c || c->awoken_ || !c->object_->activeInHierarchy()) continue;
        c->awoken_ = true;
        callSafely(c, &Component::awake, "awake");
    }
}

// --- transform

void SceneObject::markDirty() {
    // A clean node has clean ancestors, because updateWorld refreshes the parents first. So
    // everything below a dirty node is dirty already and the walk can stop.
    if (worldDirty_) return;
    worldDirty_ = true;
    // Children left dirty since the last time are not visited again (a hidden sprite under a moving
    // bullet is never read between its parent's moves).
    if (childrenDirty_) return;
    childrenDirty_ = true;
    for (auto& c : children_) c->markDirty();
}

void SceneObject::updateWorld() const {
    if (!worldDirty_) return;
    // Applied to a point from right to left: scale, rotation, translation. With scale 2, no
    // rotation and position x = 5, local x = 1 becomes 7.
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1), localScale_);
    if (parent_ && !parent_->isRoot_) {
        // Recurses up to the nearest clean ancestor. The root's own transform is left out.
        parent_->updateWorld();
        world_ = parent_->world_ * local;
        // Normalized at each level so rounding errors do not build up down a deep chain.
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
    // This child is clean now, so the parent's next markDirty has to visit its children again.
    if (parent_) parent_->childrenDirty_ = false;
}

void SceneObject::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    markDirty();
}

void SceneObject::setLocalRotation(const glm::quat& q) {
    // Kept at unit length, which mat4_cast needs to give a pure rotation.
    localRotation_ = glm::normalize(q);
    markDirty();
}

glm::vec3 SceneObject::localEulerAngles() const { return Euler::fromQuat(localRotation_); }

void SceneObject::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(Euler::toQuat(degrees)); }

void SceneObject::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markDirty();
}

glm::vec3 SceneObject::position() const {
    updateWorld();
    // The fourth column of the matrix holds the translation.
    return glm::vec3(world_[3]);
}

void SceneObject::setPosition(const glm::vec3& p) {
    if (parent_ && !parent_->isRoot_) {
        // Takes the world point into the parent's space: under an unrotated parent at x = 10 with
        // scale 2, world x = 16 becomes local 3. The parent's matrix must be invertible, so no
        // axis may have scale 0.
        setLocalPosition(glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1)));
    } else {
        setLocalPosition(p);
    }
}

glm::quat SceneObject::rotation() const {
    updateWorld();
    return worldRotation_;
}

void SceneObject::setRotation(const glm::quat& q) {
    if (parent_ && !parent_->isRoot_) {
        // World rotation is parent * local, so the parent's inverse goes on the left.
        setLocalRotation(glm::inverse(parent_->rotation()) * q);
    } else {
        setLocalRotation(q);
    }
}

glm::vec3 SceneObject::eulerAngles() const { return Euler::fromQuat(rotation()); }

void SceneObject::setEulerAngles(const glm::vec3& degrees) { setRotation(Euler::toQuat(degrees)); }

glm::vec3 SceneObject::lossyScale() const {
    updateWorld();
    return worldScale_;
}

void SceneObject::setForward(const glm::vec3& dir) {
    float len = glm::length(dir);
    if (len < 1e-6f) return;
    glm::vec3 f = dir / len;
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f);
    // Straight up or down, the cross product with world up vanishes, so X serves as right. For dir
    // (0, 1, 0) the object's up then becomes (0, 0, -1).
    if (glm::length(r) < 1e-5f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void SceneObject::lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    glm::vec3 d = worldPoint - position();
    float len = glm::length(d);
    // A point at the object's own position gives no direction, so the rotation stays as it is.
    if (len < 1e-6f) return;
    glm::vec3 f = d / len;
    glm::vec3 r = glm::cross(worldUp, f);
    if (glm::length(r) < 1e-5f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    setRotation(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
}

void SceneObject::rotate(const glm::vec3& degrees, bool worldSpace) {
    glm::quat q = Euler::toQuat(degrees);
    if (worldSpace) {
        // Multiplying on the left turns about world axes, on the right about the object's own.
        setRotation(q * rotation());
    } else {
        setLocalRotation(localRotation_ * q);
    }
}

void SceneObject::translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is rotated but not scaled, so one unit forward is one world unit whatever the
    // object's scale.
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

glm::mat4 SceneObject::localToWorldMatrix() const {
    updateWorld();
    return world_;
}

// Inverted anew on each call; keep the result when converting many points.
glm::mat4 SceneObject::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 SceneObject::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 SceneObject::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}

glm::vec3 SceneObject::transformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 SceneObject::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 SceneObject::transformVector(const glm::vec3& local) const {
    return glm::mat3(localToWorldMatrix()) * local;
}

glm::vec3 SceneObject::inverseTransformVector(const glm::vec3& world) const {
    return glm::inverse(glm::mat3(localToWorldMatrix())) * world;
}

// --- lifetime

std::unique_ptr<SceneObject> SceneObject::detach() {
    // Hands ownership to the caller, so dropping the result frees the object. Null means it had no
    // parent or was not in the parent's list.
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
    if (it == sib.end()) return nullptr;
    std::unique_ptr<SceneObject> self = std::move(*it);
    sib.erase(it);
    // Must come before parent_ is cleared, while the old ancestors can still be reached.
    parent_->liveChanged();
    parent_ = nullptr;
    sceneChanged();
    refreshActiveTree();
    markDirty();
    return self;
}

// Expects the caller to have put the object into newParent's children_ already.
void SceneObject::attachTo(SceneObject* newParent) {
    parent_ = newParent;
    sceneChanged();
    if (parent_) parent_->liveChanged();
    refreshActiveTree();
    // Cleared so that markDirty gets past its early return and carries the change to the children.
    worldDirty_ = false;
    markDirty();
}

// Marks the whole subtree, inactive objects included, before any onDestroy runs, so no hook sees a
// half-marked tree.
void SceneObject::markSubtreeDestroyed() {
    sceneChanged();
    markDestroyed();
    activeTree_ = false;
    if (parent_) parent_->liveChanged();
    for (auto& c : components_) c->markDestroyed();
    for (auto& c : children_) c->markSubtreeDestroyed();
}

void SceneObject::runOnDestroy() {
    // A hook may free this very object (destroyImmediate); stop touching it then.
    std::weak_ptr<char> token = aliveToken();
    // Children first, so a parent's onDestroy still finds nothing half-torn above them.
    std::vector<std::pair<SceneObject*, std::weak_ptr<char>>> kids;
    // Hooks may change children_, so the loop uses a copy, with a token per child to tell whether
    // it still exists.
    for (auto& c : children_) kids.emplace_back(c.get(), c->aliveToken());
    for (auto& [kid, kidToken] : kids) {
        if (!kidToken.expired()) kid->runOnDestroy();
        if (token.expired()) return;
    }
    // Indexed, with the size read anew each time, because onDestroy may add components and move
    // the array.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->awoken_) {
            c->awoken_ = false;
            callSafely(c, &Component::onDestroy, "onDestroy");
            if (token.expired()) return;
        }
    }
}

void SceneObject::destroy() {
    if (isRoot_) return;
    Scene::instance().destroyLater(this);
}

void SceneObject::destroyImmediate() {
    if (isRoot_) return;
    std::weak_ptr<char> token = aliveToken();
    // Hooks run while the object is still attached, so onDestroy can use its parent and path.
    // Detaching comes last and leaves self as the owner to free.
    markSubtreeDestroyed();
    runOnDestroy();
    if (token.expired()) return;  // an onDestroy hook already freed it
    std::unique_ptr<SceneObject> self = detach();
    self.reset();
}

}  // namespace engine
