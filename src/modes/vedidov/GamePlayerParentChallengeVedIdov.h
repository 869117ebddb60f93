#pragma once
// The arena hero's carrier: it stands (the hero never walks a route here), steps the hero every frame
// while the run can run, and shakes the camera rig on "GAME_ShAKE_CAMERA" with the rails' shake.
// Its start is the run's reset (the template is placed fresh for every run). Its route walk
// (doForwardMove, twice as fast for a golden immortal) is the challenge carrier's; nothing calls it here.
#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/RouteRail.h"

namespace engine {
class SceneObject;
}
class GamePlayerChallengeVedIdov;

class GamePlayerParentChallengeVedIdov : public engine::Component, public IEventListener, public RouteRail {
  public:
    static constexpr float kJinXianFactor = 2.0f;
    engine::WeakRef<GamePlayerChallengeVedIdov> playerRef;
    engine::WeakRef<engine::SceneObject> nodeCamera;
    bool bStopForwardMove = false;

    bool isListenerValid() override { return true; }
    void start() override;
    void update() override;
    void onDestroy() override;
    void doForwardMove();
};
