#pragma once
// The rail of a bonus stage: carries the hero along the route on the shared RouteRail (walk factor 1.0,
// 2.5 while flying; the normal rail walks at 0.8), turns at the nodes, shakes the camera on request and
// holds in stop zones. Reaching the second-to-last node ends the stage with the win dialog (a route of
// under three nodes at its last node). No guide, underworld or flight here.
#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"
#include "modes/easteregg/GamePlayerChallengeEasterEgg.h"
#include "modes/shared/RouteRail.h"
#include "modes/shared/SteerPad.h"

namespace engine {
class SceneObject;
}

class GamePlayerParentChallengeEasterEgg : public engine::Component, public IEventListener, public RouteRail {
  public:
    static constexpr float kFlyFactor = 2.5f;
    // The rail's template of its own (the challenge and arena rails are parts of their stage templates).
    static constexpr const char* kTemplate =
        "Assets/Game/res/prefab/map/playerParentChallengeEasterEgg.prefab";

    engine::WeakRef<GamePlayerChallengeEasterEgg> playerRef;
    engine::WeakRef<engine::SceneObject> posNodeRoot;
    engine::WeakRef<engine::SceneObject> nodeCamera;
    engine::WeakRef<engine::SceneObject> obstacleTop;
    bool bStopForwardMove = false;

    bool isListenerValid() override { return true; }
    void start() override;
    void update() override;
    void onDestroy() override;

    void doForwardMove();
    // The node index whose reaching ends the stage.
    int endIndex() const;
    bool ended() const { return ended_; }

  private:
    void finish();
    bool ended_ = false;
};

// The drag pad of a bonus stage: the shared SteerPad steering the bonus hero it targets.
class MoveControllerChallengeEasterEgg : public HeroSteerPad<GamePlayerChallengeEasterEgg> {
  public:
    MoveControllerChallengeEasterEgg() { logStart = true; }
};
