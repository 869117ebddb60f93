#pragma once
// What every follower shares: it stands in a slot beside its hero, fires its own gun each frame while
// the run may move, and keeps z = 0 under the hero. The mode's follower says where its run state comes
// from and when it fires.
#include "engine/scene/Component.h"
#include "modes/shared/RunGun.h"

class RunState;

class RunFollower : public engine::Component, public RunGun {
  public:
    bool dead = false;
    bool bEnd = false;
    bool bFlying = false;

    // Local x of the k-th slot: -0.5 for the first, then 0.5·k on alternate sides (odd k right).
    static float slotX(int k);

    void update() override;
    bool canRuning() const;
    void doEnd() { bEnd = true; }
    virtual void tryShoot() = 0;

  protected:
    virtual const RunState& runState() const = 0;
    // The hero this follower stands by has ended or died.
    virtual bool heroStopped() const { return false; }
};
