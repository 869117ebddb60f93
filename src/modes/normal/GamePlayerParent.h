#pragma once
// The rail carrier of a normal run: carries the hero along the route's nodes one leg at a time, turns it
// at the nodes, starts the sword flight on the last leg, holds where the stage asks and switches to the
// underworld route. It is the run's per-frame driver.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"

namespace engine {
class SceneObject;
}
class GamePlayer;

class GamePlayerParent : public engine::Component, public IEventListener {
  public:
    engine::WeakRef<GamePlayer> playerRef;
    engine::WeakRef<engine::SceneObject> posNodeRoot;
    std::vector<engine::WeakRef<engine::SceneObject>> routNodes;
    std::vector<bool> routBCurved;
    float speedForward = 8;
    int idx = 1;
    engine::WeakRef<engine::SceneObject> nodeCamera;
    engine::WeakRef<engine::SceneObject> obstacleTop;
    engine::WeakRef<engine::SceneObject> posNodeRootDiFu;
    bool bStopForwardMove = false;

    static constexpr const char* kFirstStageHint = "以击破金柱子为目标，但不要碰到它";

    bool isListenerValid() override { return true; }
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void doForwardMove();
    // Appends the points of every active segment below root (children in order, depth first).
    void appendRoute(engine::SceneObject* root);

  protected:
    // The per-frame step of the normal carrier.
    void runStep();
    void shakeCamera();
    void registerHandlers(bool underworld);
    // The route cannot end the run: too short to have a flight leg.
    bool routeBroken_ = false;
    bool handlersRegistered_ = false;
};
