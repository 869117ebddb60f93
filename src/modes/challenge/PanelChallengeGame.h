#pragma once
// The challenge run screen: loads the selected stage's template (base-table prefab of curStageId),
// clears the challenge projectile pools, applies the sky and shows the stage; the prop activation of
// the nine challenge kinds runs every 0.05 s.
// PENDING(challenge screens): until the lobby starts runs, this screen starts one itself once the
// first segment is in place and ends it with a yes-only result dialog that loads the next stage.
#include <any>
#include <memory>
#include <string>

#include "engine/scene/SceneObject.h"
#include "modes/shared/PropActivation.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Text;
}
class GamePlayerChallenge;
class Timer;

class PanelChallengeGame : public PanelBase {
  public:
    static constexpr const char* URL = "ui://challengeGame/PanelChallengeGame";
    PanelChallengeGame();
    void Dispose() override;
    std::string getSourceName() override { return URL; }
    std::string PANEL_NAME() const override { return "挑战模式游戏界面"; }
    void getExportNodeNames() override;
    void onWeight() override {}
    void onLoaded() override;
    void onAddPreLoadRes(TaskManager& task) override;

    // Loads curStageId's template (a late answer to a closed screen is ignored).
    void enterStage();
    void itemRefreshReset(bool bOnlyClear);
    void itemRefreshHandle();

    engine::WeakRef<engine::SceneObject> runSceneRef;
    bool bPrefabLoaded = false;
    // The stand-in run: started on this template, and its result shown.
    bool bRunStarted = false;
    bool bResultShown = false;
    PropActivation props;
    engine::WeakRef<GamePlayerChallenge> playerScript;
    engine::ui::Text* labelStage = nullptr;

    // The result dialog's text for a run that ended so.
    static std::string resultText(bool win, int coins);

  private:
    void registerEvents();
    void tryStartRun();
    void onGameOver(const std::any& data);
    void destroyRunScene();

    int loadId_ = 0;
    std::shared_ptr<Timer> cullTimer_;
    std::shared_ptr<Timer> startTimer_;
};
