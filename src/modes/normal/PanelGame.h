#pragma once
// The normal-mode game screen: loads the current stage's template, starts a run for 2 energy, feeds
// the HUD from the run's events, culls the props by distance, and hands the end of a run to the result
// panels; "GAME_NEXT" / "GAME_RESTART" enter the next or the same stage.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "modes/shared/PropActivation.h"
#include "ui/base/KVTouchEventContext.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Component;
class Graph;
class Group;
class Node;
class Text;
}  // namespace engine::ui
class GatePropBase;
class GameObstacleHit;
class GamePlayer;
class CustomItemCoin;
class CustomItemEnergy;
class CustomItemPower;
class CustomItemStageCoin;
class CustomItemStageCoinProgress;
class Timer;
namespace db {
struct stage_db;
}

class PanelGame : public PanelBase {
  public:
    PanelGame();
    void Dispose() override;
    std::string getSourceName() override { return "ui://game/PanelGame"; }
    void getExportNodeNames() override;
    std::string PANEL_NAME() const override { return "游戏界面"; }
    void onWeight() override {}
    void onLoaded() override;

    void enterStage();
    // The stage templates and run models loaded before the screen shows.
    void onAddPreLoadRes(TaskManager& task) override;
    struct StageChoice {
        std::string prefab;
        std::string variantPath;
        int skyId = 0;
        bool bGhostWallStage = false;
        bool bStageB = false;
    };
    // The row a stage id plays: its stage_b_db row on B stages, else its stage_db row.
    static std::optional<StageChoice> chooseStageRow(const std::string& stageId);
    void itemRefreshReset(bool bOnlyClear);
    void itemRefreshHandle();
    void doStartGame();
    void changeVisible(bool bShow);
    void showDifuTip();
    void onStartTouch(KVTouchEventContext& ctx);

    void fillPowerUpgrade();
    void fillRateUpgrade();
    void doClickUpgradePower(bool bIngoreCost);
    void doClickUpgradeRate(bool bIngoreCost);
    void on_click_buttonPowerUpgrade();
    void on_click_buttonRateUpgrade();
    void registerEnergyTouch();
    void fillAd();
    // Visibility of the service buttons from the remote switches and the shortcut state.
    void refreshBtns();
    void on_click_LLT_buttonSetting();
    void on_click_buttonEnergyInfinite();
    void on_click_buttonAddDesk();
    void on_click_buttonShare();
    void on_click_buttonPrivacy();
    void on_click_buttonPrivacy2();
    void on_click_buttonMoreWonderful();
    void on_click_buttonBackMain();
    void on_click_LLT_buttonSign();
    void on_click_LLT_buttonPrize();
    // The follow-up after "GAME_NEXT": the add-to-desktop prompt while it was never shown.
    static bool shouldAlertAddDesk();

    engine::WeakRef<engine::SceneObject> runSceneRef;
    bool bPrefabLoaded = false;
    bool bOpenPanelStart = false;
    bool bShowBegin = false;
    // A run is on: started and not yet ended (one result per run).
    bool bRunOpen = false;
    static constexpr const char* kGuidePower = "100";
    static constexpr const char* kGuideNodePower = "PanelGame.buttonPowerUpgrade";
    static constexpr const char* kGuideClickPower = "PanelGame.clickButtonPowerUpgrade";
    std::string strParticle1 = "Assets/Artist/effect/prefab/fx_ui_levp_green.prefab";
    std::string strParticle2 = "Assets/Artist/effect/prefab/fx_ui_levp_purple.prefab";
    std::string strParticle3 = "Assets/Artist/effect/prefab/fx_word_cldf.prefab";
    std::string advId = "free_upgrade_power";
    std::string advIdRate = "free_upgrade_rate";
    std::string advIdEnergy = "free_energy";
    glm::vec2 _oriStageCoinProPos{0};
    // Props to cull: the gate kinds (lists 1-7 and 9) and the pillars (list 8).
    PropActivation props;
    static constexpr size_t kPillarList = 7;
    std::vector<engine::WeakRef<GameObstacleHit>>& pillars();
    engine::WeakRef<GamePlayer> playerScript;

    engine::ui::Graph* nodeTouchArea = nullptr;
    engine::ui::Graph* graphDiFuTipReferPos = nullptr;
    engine::ui::Graph* graphStageCoinProgressReferPos = nullptr;
    engine::ui::Graph* graphEffCLDF = nullptr;
    engine::ui::Graph* graphBtnPower = nullptr;
    engine::ui::Graph* graphBtnRate = nullptr;
    engine::ui::Component* LB_comStartGame = nullptr;
    engine::ui::Button* LLT_buttonSetting = nullptr;
    CustomItemCoin* comItemCoin = nullptr;
    CustomItemEnergy* comItemEnergy = nullptr;
    CustomItemPower* comItemPower = nullptr;
    engine::ui::Text* labelStage = nullptr;
    CustomItemStageCoinProgress* comItemStageCoinProgress = nullptr;
    engine::ui::Button* buttonEnergyInfinite = nullptr;
    engine::ui::Button* buttonBackMain = nullptr;
    engine::ui::Button* LLT_buttonSign = nullptr;
    engine::ui::Button* LLT_buttonPrize = nullptr;
    engine::ui::Button* buttonAddDesk = nullptr;
    engine::ui::Button* buttonShare = nullptr;
    engine::ui::Button* buttonPrivacy = nullptr;
    engine::ui::Button* buttonPrivacy2 = nullptr;
    engine::ui::Button* buttonMoreWonderful = nullptr;
    engine::ui::Node* groupLeftBtns1 = nullptr;
    engine::ui::Button* buttonPowerUpgrade = nullptr;
    engine::ui::Button* buttonRateUpgrade = nullptr;
    engine::ui::Node* groupBtnPowerCoin = nullptr;
    engine::ui::Node* groupBtnPowerAd = nullptr;
    engine::ui::Node* groupBtnRateCoin = nullptr;
    engine::ui::Node* groupBtnRateAd = nullptr;
    engine::ui::Text* labelBtnPowerCost = nullptr;
    engine::ui::Text* labelBtnPowerCur = nullptr;
    engine::ui::Text* labelBtnPowerNextAdd = nullptr;
    engine::ui::Text* labelBtnRateCost = nullptr;
    engine::ui::Text* labelBtnRateCur = nullptr;
    engine::ui::Text* labelBtnRateNextAdd = nullptr;
    engine::ui::Node* nodeBg = nullptr;
    engine::ui::Component* comDiFuTip = nullptr;
    engine::ui::Component* comGhostWallStageTip = nullptr;
    engine::ui::Text* labelGhostWallStageTip = nullptr;

  private:
    // PanelGame.cpp: set-up and events; PanelGameRun.cpp: the stage and the run; PanelGameHud.cpp: the
    // HUD and buttons.
    static void showNode(engine::ui::Node* n, bool v);
    // Unlimited energy is on offer: not taken yet and its advertisement may show.
    static bool energyOfferShows();
    void registerEvents();
    void onGameStart();
    void onGameOver(const std::any& data);
    void onNextOrRestart(const std::any& data, bool next);
    void grantCoins(int coins, glm::vec2 from, int reason);
    void onEggReward(const std::any& data);
    void onAdvShowSuc(const std::any& data);
    void onPowerChange(const std::any& data);
    void onStageCoinChange(const std::any& data);
    void onStageCoinProReduce(const std::any& data);
    void onLoopStageTip(const std::any& data);
    void onLoopStagePropReset();
    void destroyRunScene();
    int stageNumber() const;

    int loadId_ = 0;
    std::shared_ptr<Timer> beginTimer_;
    std::shared_ptr<Timer> cullTimer_;
};
