#pragma once
// A node of the scene: name, active flag, layer, tag, ordered children, components and a transform.
// Objects are owned by their parent (the scene's hidden root owns the top-level ones); create them with
// Scene::createObject or createChild, never delete them yourself: use destroy() or destroyImmediate().
// Axes: +X right, +Y up, +Z forward. Rotations are quaternions; Euler helpers use degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;

class SceneObject : public Object {
  public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // --- identity
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_; }
    // Active itself and every ancestor active, and not destroyed (kept up to date as they change).
    bool activeInHierarchy() const { return activeTree_; }
    // Deactivating sends no trigger exits; the object simply stops getting contacts and updates.
    void setActive(bool active);

    // --- hierarchy
    // Null for top-level objects.
    SceneObject* parent() const;
    // Null moves the object to the top level. worldPositionStays keeps the world pose.
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    SceneObject* createChild(std::string name);
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    // Direct child by exact name.
    SceneObject* findChild(std::string_view name) const;
    // Descendant by exact name, depth-first in hierarchy order, self excluded.
    SceneObject* findDescendant(std::string_view name) const;
    // Descendant by relative path of child names ("arm/hand"); "" is this object.
    SceneObject* findPath(std::string_view path) const;
    // Names from the top-level object down to this one, joined by '/'.
    std::string path() const;
    // Path of this object relative to an ancestor ("" for the ancestor itself).
    std::string pathFrom(const SceneObject* ancestor) const;
    bool isChildOf(const SceneObject* ancestor) const;
    SceneObject* topLevel();

    // --- components
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (c->isAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->isAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Self first, then each ancestor.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->parent())
            if (includeInactive || o->activeInHierarchy())
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // Self first, then descendants depth-first in hierarchy order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const SceneObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    // Self included, depth-first in hierarchy order.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }

    // --- transform (local values are relative to the parent)
    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p);
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s);

    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    // World scale as the product of the local scales up the chain.
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    // Turns the object so that its forward axis points along dir (up kept as near world up as possible).
    void setForward(const glm::vec3& dir);
    void lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    // Rotates by Euler degrees about the object's own axes (local) or the world axes.
    void rotate(const glm::vec3& degrees, bool worldSpace = false);
    void translate(const glm::vec3& delta, bool worldSpace = false);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    // Directions ignore scale: only the rotation applies.
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
    // Vectors get rotation and scale, not position.
    glm::vec3 transformVector(const glm::vec3& local) const;
    glm::vec3 inverseTransformVector(const glm::vec3& world) const;

    // While held, components added in this subtree wait with awake until release (templates fill
    // every field first). release awakes what sits in an active hierarchy.
    void holdAwake() { building_ = true; }
    void releaseAwake();

    // --- lifetime
    // Destroys this object and its subtree at the end of the frame; refs read null at once.
    void destroy();
    // Destroys this object and its subtree now (onDestroy hooks run first).
    void destroyImmediate();

    // Depth-first walk in hierarchy order over this object and its descendants; fn returns false to stop.
    // Inactive subtrees are skipped unless includeInactive.
    template <class Fn>
    bool visit(bool includeInactive, Fn&& fn) const {
        if (!isAlive()) return true;
        if (!includeInactive && !activeInHierarchy()) return true;
        return visitFrom(includeInactive, fn);
    }

  private:
    friend class Scene;
    friend class Component;
    template <class Fn>
    bool visitFrom(bool includeInactive, Fn& fn) const {
        if (!fn(*this)) return false;
        for (auto& c : children_) {
            if (!c->isAlive() || (!includeInactive && !c->active_)) continue;
            if (!c->visitFrom(includeInactive, fn)) return false;
        }
        return true;
    }
    void markDirty();
    void updateWorld() const;
    // The enabled live components of this subtree that still have a hook to run, in hook order (own
    // first, then each active child's), kept until something under it changes. The root's is the
    // scene's hook list.
    const std::vector<Component*>& liveComponents() const;
    // Something under this object changed what its list holds: it and its ancestors rebuild theirs.
    void liveChanged();
    // Recomputes activeInHierarchy here and below, as far as it changes.
    void refreshActiveTree();
    std::unique_ptr<SceneObject> detach();
    void attachTo(SceneObject* newParent);
    void awakeSubtree();
    void markSubtreeDestroyed();
    void runOnDestroy();

    // What every frame reads comes first: the flags, the transform and the children's list fill the
    // object's first four cache lines.
    SceneObject* parent_ = nullptr;
    int layer_ = 0;
    bool active_ = true;
    bool activeTree_ = true;
    bool isRoot_ = false;
    mutable bool worldDirty_ = true;
    mutable bool childrenDirty_ = false;  // every child is dirty: marking this one again skips them
    mutable bool liveStale_ = true;
    bool building_ = false;  // set while a template fills the object; awake waits
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1};
    mutable glm::mat4 world_{1};
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<Component*> live_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool holdingAwake() const;
    void removeComponent(Component* c);
};

}  // namespace engine
