#pragma once
// The damage node a skill bubble drops on the road; pillars react to it by its propId.
#include "engine/scene/Component.h"

class GamePropNode : public engine::Component {
  public:
    int propId = 0;

    void setHurtNum(int h) { hurtNum_ = h; }
    int getHurtNum() const { return hurtNum_; }

  private:
    int hurtNum_ = 0;
};
