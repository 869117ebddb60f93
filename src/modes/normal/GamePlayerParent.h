#pragma once
// The rail carrier of a normal run: carries the hero along the route's nodes one leg at a time, turns it
// at the nodes, starts the sword flight on the last leg, holds where the stage asks and switches to the
// underworld route. It is the run's per-frame driver. The route, its legs, turns and shake are the shared
// rail's; the walk and flight factors, the flight, the underworld route and the first-stage hint are
// the normal run's.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/RouteRail.h"

namespace engine {
class SceneObject;
}
class GamePlayer;

class GamePlayerParent : public engine::Component, public IEventListener, public RouteRail {
  public:
    // Step factors of the normal rail: walking and the sword flight.
    static constexpr float kWalkFactor = 0.8f;
    static constexpr float kFlightFactor = 2.5f;

    engine::WeakRef<GamePlayer> playerRef;
    engine::WeakRef<engine::SceneObject> posNodeRoot;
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

  protected:
    // The per-frame step of the normal carrier.
    void runStep();
    void shakeCamera();
    void registerHandlers(bool underworld);
    // The route cannot end the run: too short to have a flight leg.
    bool routeBroken_ = false;
    bool handlersRegistered_ = false;
};
