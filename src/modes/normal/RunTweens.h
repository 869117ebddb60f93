#pragma once
// Tweens of scene-object transforms used by the run's objects. Every tween is bound to its object
// (killed with it, and by Tweens::kill(object)).
#include <glm/glm.hpp>
#include <memory>

#include "engine/tween/Tweens.h"

namespace engine {
class SceneObject;
}

class RunTweens {
  public:
    using TweenPtr = std::shared_ptr<engine::Tween>;
    static TweenPtr localMove(engine::SceneObject* obj, const glm::vec3& to, float seconds);
    static TweenPtr localMoveBy(engine::SceneObject* obj, const glm::vec3& by, float seconds);
    static TweenPtr localMoveX(engine::SceneObject* obj, float x, float seconds);
    static TweenPtr localMoveY(engine::SceneObject* obj, float y, float seconds);
    static TweenPtr worldMove(engine::SceneObject* obj, const glm::vec3& to, float seconds);
    static TweenPtr scaleTo(engine::SceneObject* obj, float s, float seconds);
    static TweenPtr scaleTo(engine::SceneObject* obj, const glm::vec3& s, float seconds);
    static TweenPtr scaleXTo(engine::SceneObject* obj, float x, float seconds);
    // Relative turn about the object's own axes, in Euler degrees.
    static TweenPtr localRotateBy(engine::SceneObject* obj, const glm::vec3& degrees, float seconds);
    static TweenPtr rotateTo(engine::SceneObject* obj, const glm::quat& world, float seconds);
    // Endless turn about the object's up axis, 360 degrees per period.
    static TweenPtr spin(engine::SceneObject* obj, float period);
    // A pulse: scale to s over half, back to 1 over half.
    static TweenPtr punchScale(engine::SceneObject* obj, float s, float half);
};
