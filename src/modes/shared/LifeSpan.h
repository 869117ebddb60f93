#pragma once
// Ends its object a fixed time after it starts: the short-lived damage nodes and effects that nobody
// removes (strikes, pop beams, blasts).
#include "engine/scene/Component.h"

class LifeSpan : public engine::Component {
  public:
    float seconds = 1;
    void start() override;
};
