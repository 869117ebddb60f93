#pragma once
// Shakes its object's position for a while, fading out.
#include "engine/scene/Component.h"

class GShake : public engine::Component {
  public:
    void SetForce(float time, float str, int count);
};
