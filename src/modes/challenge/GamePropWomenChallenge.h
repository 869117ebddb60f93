#pragma once
// The challenge run's captive (the shared CaptiveProp): her model stands twice as large, projectiles and
// skill nodes fill her bar, and once freed she opens the choice of the right or the wrong way 0.5 s later
// and hides. She has no wall and no run: the way dialog takes over the road.
#include "modes/shared/CaptiveProp.h"

class GamePropWomenChallenge : public CaptiveProp {
  public:
    void onTriggerEnter(engine::Collider& other) override;

  protected:
    void onModelMade(engine::SceneObject* model) override;
    void onFreed(const glm::vec3& p) override;
};
