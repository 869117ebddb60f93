#pragma once
// One bullet's flight timeline: its move along the carrier and its sprite's lean and dip live inside the
// sequence object instead of in tweens of their own. Bullets are the most numerous tweens of a run, and
// a timeline whose steps sit in one block is read with far fewer cache misses every frame. The steps
// are added to the timeline like any other tween and play exactly as separate ones would.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/Sequence.h"

namespace engine {
class SceneObject;
}

class BulletFlight final : public engine::Sequence {
  public:
    // moveBy in the bullet's parent frame over flight seconds; lean and dip are added angles (degrees)
    // on the sprite, half a second each. A null sprite leaves the turns out.
    BulletFlight(engine::SceneObject* bullet, const glm::vec3& moveBy, float flight, engine::SceneObject* sprite,
                 const glm::vec3& lean, const glm::vec3& dip);
    // Handles to the steps for append and insert; they do not own the flight.
    engine::TweenPtr move() { return handle(move_); }
    engine::TweenPtr lean() { return handle(lean_); }
    engine::TweenPtr dip() { return handle(dip_); }

  private:
    // The local position, relative: start + moveBy.
    class MoveStep final : public engine::PropertyTween<glm::vec3> {
      public:
        MoveStep(engine::SceneObject* obj, const glm::vec3& by, float duration);

      protected:
        glm::vec3 read() override;
        void write(const glm::vec3& v) override;

      private:
        engine::WeakRef<engine::SceneObject> obj_;
    };
    // The added angle, applied on top of the local rotation captured at start.
    class TurnStep final : public engine::PropertyTween<glm::vec3> {
      public:
        TurnStep(engine::SceneObject* obj, const glm::vec3& degrees, float duration);

      protected:
        glm::vec3 read() override;
        void write(const glm::vec3& v) override;

      private:
        engine::WeakRef<engine::SceneObject> obj_;
        glm::quat base_{1, 0, 0, 0};
    };
    static engine::TweenPtr handle(engine::Tween& step) { return engine::TweenPtr(engine::TweenPtr(), &step); }

    MoveStep move_;
    TurnStep lean_, dip_;
};
