/*
 * Builds tweens that move, turn and scale a scene object and hands them to Tweens to be played.
 * Plain property changes go through make, whose tween reads its start value when it first runs and
 * then writes blended values. Spins, jumps, shakes and punches use the curves of Tweens and apply
 * a change on top of a pose kept in a shared value. Reads and writes during play go through a weak
 * ref, so an object destroyed midway is skipped.
 */
#include "engine/tween/SceneTweens.h"

namespace engine {
namespace {
// A property of one scene object, reached directly (no function wrappers) through a weak ref.
template <class T, class G, class S>
class ObjectTween final : public PropertyTween<T> {
  public:
    // The base's getter and setter stay null: read and write below replace the two methods that
    // would call them.
    ObjectTween(SceneObject* obj, G get, S set, T end, float duration)
        : PropertyTween<T>(nullptr, nullptr, end, duration), obj_(obj), get_(get), set_(set) {}

  protected:
    T read() override {
        SceneObject* o = obj_.get();
        return o ? get_(*o) : T{};
    }
    void write(const T& v) override {
        if (SceneObject* o = obj_.get()) set_(*o, v);
    }

  private:
    WeakRef<SceneObject> obj_;
    G get_;
    S set_;
};

// Registering before setTarget loses nothing, since Tweens::add only queues the tween. It is
// returned as the base type, so callers need not name the lambda types.
template <class T, class G, class S>
std::shared_ptr<PropertyTween<T>> make(SceneObject* obj, G get, S set, T end, float duration) {
    auto t = std::make_shared<ObjectTween<T, G, S>>(obj, std::move(get), std::move(set), end, duration);
    Tweens::add(t);
    t->setTarget(obj);
    return t;
}
}  // namespace

SceneTweens::Vec3Tween SceneTweens::move(SceneObject* obj, const glm::vec3& world, float duration) {
    return make<glm::vec3>(
        obj, [](SceneObject& o) { return o.position(); },
        [](SceneObject& o, const glm::vec3& v) { o.setPosition(v); }, world, duration);
}

SceneTweens::Vec3Tween SceneTweens::moveBy(SceneObject* obj, const glm::vec3& worldDelta, float duration) {
    auto t = move(obj, worldDelta, duration);
    // The flag can be set after creation because capture reads it only when the tween starts: from
    // x = 2, a delta of 3 then ends at 5.
    t->setRelative(true);
    return t;
}

SceneTweens::Vec3Tween SceneTweens::localMove(SceneObject* obj, const glm::vec3& local, float duration) {
    return make<glm::vec3>(
        obj, [](SceneObject& o) { return o.localPosition(); },
        [](SceneObject& o, const glm::vec3& v) { o.setLocalPosition(v); }, local, duration);
}

SceneTweens::Vec3Tween SceneTweens::localMoveBy(SceneObject* obj, const glm::vec3& localDelta,
                                                float duration) {
    auto t = localMove(obj, localDelta, duration);
    t->setRelative(true);
    return t;
}

SceneTweens::FloatTween SceneTweens::localMoveAxis(SceneObject* obj, int axis, float value, float duration) {
    // Clamped so that the index stays within the vector: -1 acts on x and 7 on z.
    axis = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
    return make<float>(
        obj, [axis](SceneObject& o) { return o.localPosition()[axis]; },
        [axis](SceneObject& o, const float& v) {
            // Reads the position afresh on each write and changes one component, so tweens on
            // other axes can run at the same time.
            glm::vec3 p = o.localPosition();
            p[axis] = v;
            o.setLocalPosition(p);
        },
        value, duration);
}

SceneTweens::QuatTween SceneTweens::rotate(SceneObject* obj, const glm::quat& world, float duration) {
    return make<glm::quat>(
        obj, [](SceneObject& o) { return o.rotation(); },
        [](SceneObject& o, const glm::quat& q) { o.setRotation(q); }, world, duration);
}

SceneTweens::QuatTween SceneTweens::localRotate(SceneObject* obj, const glm::quat& local, float duration) {
    return make<glm::quat>(
        obj, [](SceneObject& o) { return o.localRotation(); },
        [](SceneObject& o, const glm::quat& q) { o.setLocalRotation(q); }, local, duration);
}

SceneTweens::Vec3Tween SceneTweens::localRotateBy(SceneObject* obj, const glm::vec3& degrees,
                                                  float duration) {
    // Tweens the added angle, applied on top of the rotation captured at start.
    auto base = std::make_shared<glm::quat>(1, 0, 0, 0);
    // The tweened value is an angle, so more than half a turn works: 360 degrees about y stands at
    // 180 halfway with a linear ease, where a blend of two quaternions would not turn at all.
    return make<glm::vec3>(
        obj,
        [base](SceneObject& o) {
            *base = o.localRotation();
            return glm::vec3(0);
        },
        [base](SceneObject& o, const glm::vec3& v) { o.setLocalRotation(*base * glm::quat(glm::radians(v))); },
        degrees, duration);
}

TweenPtr SceneTweens::spin(SceneObject* obj, const glm::vec3& axis, float period) {
    // Normalizing a zero axis would divide by zero, so it falls back to y.
    glm::vec3 a = glm::length(axis) > 0 ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    auto base = std::make_shared<glm::quat>(1, 0, 0, 0);
    WeakRef<SceneObject> ref(obj);
    // The rotation is captured once and each frame is computed from it, so no error builds up over
    // the loops. A full turn lands back on base, which hides the wrap to the next loop.
    auto t = Tweens::curve(
        period,
        [ref, base] {
            if (SceneObject* o = ref.get()) *base = o->localRotation();
        },
        [ref, base, a](float linear, float) {
            if (SceneObject* o = ref.get())
                o->setLocalRotation(*base * glm::angleAxis(linear * 6.2831853f, a));
        });
    t->setEase(Ease::Linear).setLoops(-1).setTarget(obj);
    return t;
}

SceneTweens::Vec3Tween SceneTweens::scale(SceneObject* obj, const glm::vec3& s, float duration) {
    return make<glm::vec3>(
        obj, [](SceneObject& o) { return o.localScale(); },
        [](SceneObject& o, const glm::vec3& v) { o.setLocalScale(v); }, s, duration);
}

SceneTweens::FloatTween SceneTweens::scaleAxis(SceneObject* obj, int axis, float value, float duration) {
    axis = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
    return make<float>(
        obj, [axis](SceneObject& o) { return o.localScale()[axis]; },
        [axis](SceneObject& o, const float& v) {
            glm::vec3 s = o.localScale();
            s[axis] = v;
            o.setLocalScale(s);
        },
        value, duration);
}

TweenPtr SceneTweens::localJumpBy(SceneObject* obj, const glm::vec3& delta, float height, int hops,
                                  float duration) {
    WeakRef<SceneObject> ref(obj);
    auto start = std::make_shared<glm::vec3>(0);
    auto jump = Tweens::curve(
        duration,
        [ref, start] {
            if (SceneObject* o = ref.get()) *start = o->localPosition();
        },
        [ref, start, delta, height, hops](float linear, float) {
            SceneObject* o = ref.get();
            if (!o) return;
            glm::vec3 p = *start + delta * linear;
            // hop counts the arcs passed and within is the place inside the current one. With 2
            // hops, progress 0.25 gives within 0.5 and a factor of 4 * 0.5 * 0.5 = 1, the full
            // height; progress 0.5 gives within 0, between two arcs.
            float hop = linear * (hops < 1 ? 1 : hops);
            float within = hop - static_cast<float>(static_cast<int>(hop));
            if (linear < 1) p.y += height * 4 * within * (1 - within);
            o->setLocalPosition(p);
        });
    jump->setEase(Ease::Linear).setTarget(obj);
    return jump;
}

TweenPtr SceneTweens::shakePosition(SceneObject* obj, float duration, float strength, int vibrato,
                                    float randomness, bool fadeOut) {
    WeakRef<SceneObject> ref(obj);
    auto rest = std::make_shared<glm::vec3>(obj ? obj->localPosition() : glm::vec3(0));
    auto t = Tweens::shake(duration, glm::vec3(strength), vibrato, randomness, fadeOut,
                           [ref, rest](const glm::vec3& off) {
                               if (SceneObject* o = ref.get()) o->setLocalPosition(*rest + off);
                           });
    // onStart runs before the first render, so a delayed shake swings around the place where the
    // object is by then. A tween holds a single onStart callback, and setting another on the
    // result replaces this one.
    t->onStart([ref, rest] {
        if (SceneObject* o = ref.get()) *rest = o->localPosition();
    });
    t->setTarget(obj);
    return t;
}

TweenPtr SceneTweens::pulseScale(SceneObject* obj, float to, float half) {
    // append marks both scale tweens as nested, so the sequence alone drives them. The second
    // reads its start when the sequence reaches it, after the first has written its end. With half
    // = 0.2 the pulse takes 0.4 seconds.
    auto seq = Tweens::sequence();
    seq->append(scale(obj, to, half));
    seq->append(scale(obj, 1, half));
    seq->setTarget(obj);
    return seq;
}

TweenPtr SceneTweens::punchScale(SceneObject* obj, const glm::vec3& punch, float duration, int vibrato,
                                 float elasticity) {
    WeakRef<SceneObject> ref(obj);
    auto rest = std::make_shared<glm::vec3>(obj ? obj->localScale() : glm::vec3(1));
    // The offset is added to the resting scale, not multiplied, and is zero at the end, which
    // restores rest.
    auto t = Tweens::punch(duration, punch, vibrato, elasticity, [ref, rest](const glm::vec3& off) {
        if (SceneObject* o = ref.get()) o->setLocalScale(*rest + off);
    });
    t->onStart([ref, rest] {
        if (SceneObject* o = ref.get()) *rest = o->localScale();
    });
    t->setTarget(obj);
    return t;
}

TweenPtr SceneTweens::punchPosition(SceneObject* obj, const glm::vec3& punch, float duration, int vibrato,
                                    float elasticity) {
    WeakRef<SceneObject> ref(obj);
    auto rest = std::make_shared<glm::vec3>(obj ? obj->localPosition() : glm::vec3(0));
    auto t = Tweens::punch(duration, punch, vibrato, elasticity, [ref, rest](const glm::vec3& off) {
        if (SceneObject* o = ref.get()) o->setLocalPosition(*rest + off);
    });
    // As in shakePosition, rest is read again before the first offset is written over the
    // position.
    t->onStart([ref, rest] {
        if (SceneObject* o = ref.get()) *rest = o->localPosition();
    });
    t->setTarget(obj);
    return t;
}

}  // namespace engine
