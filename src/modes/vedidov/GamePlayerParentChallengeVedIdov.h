#pragma once
// The arena hero's carrier: it stands (the hero never walks a route here), steps the hero every frame
// while the run can run, and shakes the camera rig on "GAME_ShAKE_CAMERA" with the rails' shake.
// Its start is the run's reset (the template is placed fresh for every run).
#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"

namespace engine {
class SceneObject;
}
class GamePlayerChallengeVedIdov;

class GamePlayerParentChallengeVedIdov : public engine::Component, public IEventListener {
  public:
    engine::WeakRef<GamePlayerChallengeVedIdov> playerRef;
    engine::WeakRef<engine::SceneObject> nodeCamera;
    bool bStopForwardMove = false;

    bool isListenerValid() override { return true; }
    void start() override;
    void update() override;
    void onDestroy() override;
};
