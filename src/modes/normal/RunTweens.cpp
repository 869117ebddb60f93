/*
 * Builds tweens on an object's transform from pairs of lambdas: one reads the current value, the
 * other writes each step. They hold a weak reference, so once the object is gone reading gives a
 * neutral value and writing does nothing. The two relative turns use a curve with a stored start
 * rotation instead, and the pulse joins two scale tweens in a sequence. Each builder sets the
 * object as the target before it returns, which is what ties the tween to the object.
 */
#include "modes/normal/RunTweens.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/SceneObject.h"

using engine::SceneObject;
using engine::Tweens;

namespace {

// Gives builders for different value types one common ending: the target is set and the typed
// tween is returned as the base pointer.
template <typename T>
RunTweens::TweenPtr bind(std::shared_ptr<engine::PropertyTween<T>> t, SceneObject* obj) {
    t->setTarget(obj);
    return t;
}

std::function<glm::vec3()> localPos(SceneObject* obj) {
    engine::WeakRef<SceneObject> ref(obj);
    return [ref]() { return ref ? ref->localPosition() : glm::vec3(0); };
}

std::function<void(const glm::vec3&)> setLocalPos(SceneObject* obj) {
    engine::WeakRef<SceneObject> ref(obj);
    return [ref](const glm::vec3& p) {
        if (ref) ref->setLocalPosition(p);
    };
}

}  // namespace

RunTweens::TweenPtr RunTweens::localMove(SceneObject* obj, const glm::vec3& to, float seconds) {
    return bind(Tweens::to<glm::vec3>(localPos(obj), setLocalPos(obj), to, seconds), obj);
}

RunTweens::TweenPtr RunTweens::localMoveBy(SceneObject* obj, const glm::vec3& by, float seconds) {
    auto t = Tweens::to<glm::vec3>(localPos(obj), setLocalPos(obj), by, seconds);
    // Makes the end value a distance from the start instead of a destination: from x = 2, a move
    // by 3 ends at 5.
    t->setRelative(true);
    return bind(t, obj);
}

RunTweens::TweenPtr RunTweens::localMoveX(SceneObject* obj, float x, float seconds) {
    engine::WeakRef<SceneObject> ref(obj);
    auto t = Tweens::to<float>([ref]() { return ref ? ref->localPosition().x : 0.f; },
                               [ref](const float& v) {
                                   if (!ref) return;
                                   // The position is read again in each step and only x is
                                   // replaced, so a tween of another axis can run at the same time
                                   // without being undone.
                                   glm::vec3 p = ref->localPosition();
                                   p.x = v;
                                   ref->setLocalPosition(p);
                               },
                               x, seconds);
    return bind(t, obj);
}

RunTweens::TweenPtr RunTweens::localMoveY(SceneObject* obj, float y, float seconds) {
    engine::WeakRef<SceneObject> ref(obj);
    auto t = Tweens::to<float>([ref]() { return ref ? ref->localPosition().y : 0.f; },
                               [ref](const float& v) {
                                   if (!ref) return;
                                   glm::vec3 p = ref->localPosition();
                                   p.y = v;
                                   ref->setLocalPosition(p);
                               },
                               y, seconds);
    return bind(t, obj);
}

// Each step writes a world position, so the object keeps to its world path even if its parent
// moves meanwhile.
RunTweens::TweenPtr RunTweens::worldMove(SceneObject* obj, const glm::vec3& to, float seconds) {
    engine::WeakRef<SceneObject> ref(obj);
    auto t = Tweens::to<glm::vec3>([ref]() { return ref ? ref->position() : glm::vec3(0); },
                                   [ref](const glm::vec3& p) {
                                       if (ref) ref->setPosition(p);
                                   },
                                   to, seconds);
    return bind(t, obj);
}

RunTweens::TweenPtr RunTweens::scaleTo(SceneObject* obj, float s, float seconds) {
    return scaleTo(obj, glm::vec3(s), seconds);
}

RunTweens::TweenPtr RunTweens::scaleTo(SceneObject* obj, const glm::vec3& s, float seconds) {
    engine::WeakRef<SceneObject> ref(obj);
    auto t = Tweens::to<glm::vec3>([ref]() { return ref ? ref->localScale() : glm::vec3(1); },
                                   [ref](const glm::vec3& v) {
                                       if (ref) ref->setLocalScale(v);
                                   },
                                   s, seconds);
    return bind(t, obj);
}

RunTweens::TweenPtr RunTweens::scaleXTo(SceneObject* obj, float x, float seconds) {
    engine::WeakRef<SceneObject> ref(obj);
    auto t = Tweens::to<float>([ref]() { return ref ? ref->localScale().x : 1.f; },
                               [ref](const float& v) {
                                   if (!ref) return;
                                   glm::vec3 s = ref->localScale();
                                   s.x = v;
                                   ref->setLocalScale(s);
                               },
                               x, seconds);
    return bind(t, obj);
}

RunTweens::TweenPtr RunTweens::localRotateBy(SceneObject* obj, const glm::vec3& degrees, float seconds) {
    engine::WeakRef<SceneObject> ref(obj);
    // Shared by both lambdas: the first stores the start rotation, the second reads it. Separate
    // copies would leave the second one with the identity.
    auto start = std::make_shared<glm::quat>(1, 0, 0, 0);
    glm::vec3 rad = glm::radians(degrees);
    auto t = Tweens::curve(
        seconds, [ref, start]() { *start = ref ? ref->localRotation() : glm::quat(1, 0, 0, 0); },
        [ref, start, rad](float, float eased) {
            // Each step turns from the stored start, not from the step before, so rounding errors
            // do not add up. The turn is multiplied on the right to make it act about the object's
            // own axes. For degrees (0, 90, 0), an eased value of 0.5 gives 45 degrees about y.
            if (ref) ref->setLocalRotation(*start * glm::quat(rad * eased));
        });
    t->setTarget(obj);
    return t;
}

// Takes an absolute world rotation as its goal, unlike localRotateBy, which adds to the local one.
RunTweens::TweenPtr RunTweens::rotateTo(SceneObject* obj, const glm::quat& world, float seconds) {
    engine::WeakRef<SceneObject> ref(obj);
    auto t = Tweens::to<glm::quat>([ref]() { return ref ? ref->rotation() : glm::quat(1, 0, 0, 0); },
                                   [ref](const glm::quat& q) {
                                       if (ref) ref->setRotation(q);
                                   },
                                   world, seconds);
    return bind(t, obj);
}

RunTweens::TweenPtr RunTweens::spin(SceneObject* obj, float period) {
    engine::WeakRef<SceneObject> ref(obj);
    auto start = std::make_shared<glm::quat>(1, 0, 0, 0);
    auto t = Tweens::curve(
        period, [ref, start]() { *start = ref ? ref->localRotation() : glm::quat(1, 0, 0, 0); },
        [ref, start](float linear, float) {
            // Uses the linear progress and ignores the eased value: at 0.25 the object has turned
            // 90 degrees.
            if (ref)
                ref->setLocalRotation(*start *
                                      glm::angleAxis(glm::two_pi<float>() * linear, glm::vec3(0, 1, 0)));
        });
    t->setEase(engine::Ease::Linear);
    // A full turn ends at the rotation it began with, so the restart shows no jump.
    t->setLoops(-1, engine::LoopType::Restart);
    t->setTarget(obj);
    return t;
}

// With s = 1.2 and half = 0.1 the scale rises to 1.2 and falls to 1 within 0.2 seconds. The end is
// a fixed 1, not the scale found at the start, so this suits objects whose resting scale is 1.
RunTweens::TweenPtr RunTweens::punchScale(SceneObject* obj, float s, float half) {
    auto seq = Tweens::sequence();
    seq->append(scaleTo(obj, s, half));
    seq->append(scaleTo(obj, 1, half));
    // The sequence needs a target of its own, so that killing by object reaches the whole pulse
    // and not just its parts.
    seq->setTarget(obj);
    return seq;
}
