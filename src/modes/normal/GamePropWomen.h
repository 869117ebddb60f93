#pragma once
// The normal run's captive (the shared CaptiveProp): bullets fill her bar; almost free she runs, and
// freed her bar turns red and "MSG_HELP_NPC_SUCCESSED" tells the hero 0.3 s later.
#include "modes/shared/CaptiveProp.h"

class GamePropWomen : public CaptiveProp {
  public:
    void onTriggerEnter(engine::Collider& other) override;

  protected:
    void onRunning() override;
    void onFreed(const glm::vec3& p) override;
};
