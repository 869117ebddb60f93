#pragma once
// The challenge mode's second run screen: it places the selected stage's template the way the main
// screen's stage host does (the base row's template, the challenge bullet pools emptied, the variant
// asset warmed, the row's sky) and then sets bStart. No screen opens it; the main screen hosts the runs.
#include <string>

#include "engine/core/Object.h"
#include "ui/base/PanelBase.h"

namespace engine {
class SceneObject;
}

class PanelChallengeGame : public PanelBase {
  public:
    static constexpr const char* URL = "ui://challengeGame/PanelChallengeGame";
    std::string getSourceName() override { return URL; }
    std::string PANEL_NAME() const override { return "挑战模式游戏界面"; }
    void onLoaded() override;
    void Dispose() override;

    // The template placed (null until it stands).
    engine::SceneObject* runScene() const { return runSceneRef.get(); }

  private:
    engine::WeakRef<engine::SceneObject> runSceneRef;
};
