#pragma once
// Base of behaviour attached to a scene object. The scene calls the hooks: awake when the component
// first sits in an active hierarchy, start once before its first update, then update / fixedUpdate /
// lateUpdate every frame while active and enabled; onEnable when an awake component's object is made
// active again; onTriggerEnter/Exit from the physics step; onDestroy once, before it is freed (only
// when it was awake).
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/SceneVersion.h"

namespace engine {

class SceneObject;
class Collider;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // The owning object; set before awake and valid for the component's whole life.
    SceneObject* object() const { return object_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, alive and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Removes this component at the end of the frame (its refs read null at once).
    void destroy();

    virtual void awake() {}
    virtual void start() {}
    // The defaults note that they are empty, so the scene stops calling them.
    virtual void update() { noteEmpty(kNoUpdate); }
    virtual void fixedUpdate() { noteEmpty(kNoFixed); }
    virtual void lateUpdate() { noteEmpty(kNoLate); }
    virtual void onEnable() {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onDestroy() {}

  private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    enum : unsigned char { kNoUpdate = 1, kNoFixed = 2, kNoLate = 4, kNoHooks = 7 };
    unsigned char emptyHooks_ = 0;
    // Once all three are known empty the component leaves its object's hook list.
    void noteEmpty(unsigned char hook);
};

}  // namespace engine
