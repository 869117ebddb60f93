#pragma once
// Tweens of scene-object transforms. Each tween has its object as target: it dies with the object and
// Tweens::kill(obj) stops it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace engine {

class SceneTweens {
  public:
    using Vec3Tween = std::shared_ptr<PropertyTween<glm::vec3>>;
    using QuatTween = std::shared_ptr<PropertyTween<glm::quat>>;
    using FloatTween = std::shared_ptr<PropertyTween<float>>;

    static Vec3Tween move(SceneObject* obj, const glm::vec3& world, float duration);
    static Vec3Tween moveBy(SceneObject* obj, const glm::vec3& worldDelta, float duration);
    static Vec3Tween localMove(SceneObject* obj, const glm::vec3& local, float duration);
    static Vec3Tween localMoveBy(SceneObject* obj, const glm::vec3& localDelta, float duration);
    // One axis of the local position (0 x, 1 y, 2 z).
    static FloatTween localMoveAxis(SceneObject* obj, int axis, float value, float duration);
    static FloatTween localMoveX(SceneObject* obj, float x, float duration) {
        return localMoveAxis(obj, 0, x, duration);
    }

    static QuatTween rotate(SceneObject* obj, const glm::quat& world, float duration);
    static QuatTween localRotate(SceneObject* obj, const glm::quat& local, float duration);
    // Adds Euler degrees about the object's own axes over the duration.
    static Vec3Tween localRotateBy(SceneObject* obj, const glm::vec3& degrees, float duration);
    // Turns 360 degrees about a local axis every period seconds, for ever.
    static TweenPtr spin(SceneObject* obj, const glm::vec3& axis, float period);

    static Vec3Tween scale(SceneObject* obj, const glm::vec3& s, float duration);
    static Vec3Tween scale(SceneObject* obj, float uniform, float duration) {
        return scale(obj, glm::vec3(uniform), duration);
    }
    static FloatTween scaleAxis(SceneObject* obj, int axis, float value, float duration);

    // Relative jump by delta (local space) in hops of the given height.
    static TweenPtr localJumpBy(SceneObject* obj, const glm::vec3& delta, float height, int hops,
                                float duration);
    // Shakes the local position around where it was and comes back to it.
    static TweenPtr shakePosition(SceneObject* obj, float duration, float strength, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);
    // A pulse: scales to `to` over half seconds, then back to 1 over as long.
    static TweenPtr pulseScale(SceneObject* obj, float to, float half);
    static TweenPtr punchScale(SceneObject* obj, const glm::vec3& punch, float duration, int vibrato = 5,
                               float elasticity = 1);
    static TweenPtr punchPosition(SceneObject* obj, const glm::vec3& punch, float duration, int vibrato = 5,
                                  float elasticity = 1);
};

}  // namespace engine
