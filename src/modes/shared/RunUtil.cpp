/*
 * Helpers the run's objects share: reading event payloads, timing, cloning, animation, and small
 * adjustments to transforms and physics bodies. They are independent but for a few links: throttle
 * reads now, isItemChange falls back on textPayload, and cloneObject uses the cloner if one has
 * been set and copyTree otherwise. The cloner is the only state kept here between calls.
 */
#include "modes/shared/RunUtil.h"

#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/IEventHander.h"
#include "framework/data/ItemChangeEvent.h"

namespace {

std::function<engine::SceneObject*(engine::SceneObject*, engine::SceneObject*)>& cloner() {
    static std::function<engine::SceneObject*(engine::SceneObject*, engine::SceneObject*)> c;
    return c;
}

// Name, flags, transform and meshes of obj's subtree under parent.
engine::SceneObject* copyTree(engine::SceneObject* obj, engine::SceneObject* parent) {
    engine::SceneObject* c =
        parent ? parent->createChild(obj->name()) : engine::Scene::instance().createObject(obj->name());
    c->setLayer(obj->layer());
    c->setTag(obj->tag());
    c->setLocalPosition(obj->localPosition());
    c->setLocalRotation(obj->localRotation());
    c->setLocalScale(obj->localScale());
    if (auto* mr = obj->getComponent<engine::MeshRenderer>()) {
        auto* m = c->addComponent<engine::MeshRenderer>();
        m->mesh = mr->mesh;
        m->castShadows = mr->castShadows;
        m->materials() = mr->materials();
    }
    // Children are copied under the new object, so the whole subtree exists before its active flag
    // is applied below.
    for (int i = 0; i < obj->childCount(); ++i) copyTree(obj->child(i), c);
    c->setActive(obj->activeSelf());
    return c;
}

}  // namespace

std::string RunUtil::textPayload(const std::any& data) {
    if (auto* s = eventData<std::string>(data)) return *s;
    if (auto* c = eventData<const char*>(data)) return *c ? *c : "";
    if (auto* i = eventData<int>(data)) return std::to_string(*i);
    return "";
}

bool RunUtil::parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    // The whole text has to be a number: "12" passes, "12a" and " 12" do not. After "12a" out
    // still holds 12, so read it only on true.
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

float RunUtil::now() { return static_cast<float>(engine::Engine::instance().clock().time()); }

bool RunUtil::throttle(float& last, float interval) {
    float t = now();
    // Strictly more than interval must have passed, so even with interval 0 a second call at the
    // same clock time is refused.
    if (t - last <= interval) return false;
    last = t;
    return true;
}

void RunUtil::setCloner(std::function<engine::SceneObject*(engine::SceneObject*, engine::SceneObject*)> c) {
    cloner() = std::move(c);
}

engine::SceneObject* RunUtil::cloneObject(engine::SceneObject* obj, engine::SceneObject* parent) {
    if (!obj) return nullptr;
    if (cloner()) return cloner()(obj, parent);
    return copyTree(obj, parent);
}

bool RunUtil::playAnim(engine::SceneObject* obj, const std::string& state, float fade) {
    if (!obj) return false;
    auto* anim = obj->getComponentInChildren<engine::Animator>(true);
    // A state the animator lacks answers false before anything is played. Below, a negative fade
    // selects play instead of crossFade.
    if (!anim || !anim->hasState(0, state)) return false;
    if (fade >= 0) return anim->crossFade(state, fade, 0);
    return anim->play(state, 0);
}

void RunUtil::snapLocalZ(engine::SceneObject* obj) {
    if (!obj) return;
    glm::vec3 p = obj->localPosition();
    if (p.z != 0) {
        p.z = 0;
        obj->setLocalPosition(p);
    }
}

bool RunUtil::isItemChange(const std::any& data, const std::string& itemId) {
    // The first payload type that matches decides: a null event pointer answers false and does not
    // reach the text comparison.
    if (auto* e = eventData<ItemChangeEvent*>(data)) return *e && (*e)->itemId == itemId;
    if (auto* e = eventData<const ItemChangeEvent*>(data)) return *e && (*e)->itemId == itemId;
    if (auto* e = eventData<ItemChangeEvent>(data)) return e->itemId == itemId;
    return textPayload(data) == itemId;
}

bool RunUtil::mainLightCastsShadows() {
    engine::SceneObject* obj = engine::Scene::instance().find("Directional Light");
    auto* light = obj ? obj->getComponent<engine::Light>() : nullptr;
    return light && light->castsShadows();
}

void RunUtil::giveChildCollidersOwnBodies(engine::SceneObject* root) {
    if (!root) return;
    for (engine::Collider* c : root->getComponentsInChildren<engine::Collider>(true)) {
        engine::SceneObject* o = c->object();
        if (o == root) continue;
        bool hasBody = false;
        // The walk starts at the collider's own object and stops below root, so root's body does
        // not count. Bodies added earlier in this loop do, which gives an object with two
        // colliders just one.
        for (engine::SceneObject* a = o; a && a != root; a = a->parent())
            if (a->getComponent<engine::RigidBody>()) {
                hasBody = true;
                break;
            }
        if (hasBody) continue;
        auto* body = o->addComponent<engine::RigidBody>();
        // Kinematic and without gravity, the new body stays with its object instead of falling.
        body->setKinematic(true);
        body->setUseGravity(false);
    }
}
