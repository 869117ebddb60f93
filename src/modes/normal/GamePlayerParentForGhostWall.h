#pragma once
// The carrier of a ghost-wall stage: two road pieces leapfrog ahead of the hero so the road repeats
// until the four word doors were passed in order; then the real road is laid in place.
#include "modes/normal/GamePlayerParent.h"

class GamePlayerParentForGhostWall : public GamePlayerParent {
  public:
    bool bHoldForwardMove = false;
    engine::WeakRef<engine::SceneObject> runningRoad;
    engine::WeakRef<engine::SceneObject> runForwardRoad;
    engine::WeakRef<engine::SceneObject> normalRoad;
    float deltaRoadLength = 74.9f;
    bool bLoopUnlocked = false;

    static constexpr const char* kTipLooping = "此地怎么在一直循环，莫不是陷入了诡打墙~";
    static constexpr const char* kTipWords = "谨记临、兵、斗、者四字，此乃破局关键~";
    static constexpr const char* kTipSolved = "哪来的小鬼敢在我面前施展这些雕虫小技~";

    void awake() override;
    void update() override;

  private:
    void loopRoads();
};
