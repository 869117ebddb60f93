#pragma once
// A plain door of the ghost-wall stage: it only hides when passed.
#include "modes/normal/GatePropBase.h"

class GamePropLoopStageTipDoor : public GatePropBase {
  protected:
    bool debounced() const override { return false; }
    void act(GamePlayer&) override { useUp(); }
};
