#pragma once
// Plays named states of the animation controller on the same object at a speed and a start time.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

class AnimPlayer : public engine::Component {
  public:
    void awake() override;
    engine::Animator* animator();
    void playAnim(const std::string& animName, float normalizedTime = 0, float speed = -1);
    // Holds the pose of animName at normalizedTime.
    void simulate(const std::string& animName, float normalizedTime);
    void setTrigger(const std::string& name);

    float animOriginSpeed = 1;

  private:
    engine::WeakRef<engine::Animator> _animator;
};
