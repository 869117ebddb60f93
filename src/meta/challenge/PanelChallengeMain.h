#pragma once
// The challenge mode's one lasting screen: the lobby (stage choice with the boss preview, start,
// sweep, energy, coins, the buttons to the meta screens) and the host of every challenge-type run
// (the stage template in the scene, the run's start, its HUD, the game over with its revives and
// results, the bonus stages and the arena).
//   PanelChallengeMain.cpp       the screen, its two layouts, the lobby buttons, refreshes, stage
//                                choice, sweep and energy
//   PanelChallengeMainHost.cpp   the stage template, sky, boss preview and prop activation
//   PanelChallengeMainRun.cpp    the start, the run's HUD events, the game over, back to the lobby
//   PanelChallengeMainEntry.cpp  the bonus stages and the arena
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "modes/shared/PropActivation.h"
#include "ui/base/PanelBase.h"

namespace engine::ui {
class Button;
class Component;
class Graph;
class Node;
class ProgressBar;
class Text;
}  // namespace engine::ui
namespace db {
struct challenge_stage_db;
}
class CustomItemCoinChallenge;
class CustomItemCoinShowChallenge;
class CustomItemEnergyChallenge;
class CustomItemPowerEasterEgg;
class CustomItemStagePrizeBox;
class CustomItemStageRoleLevel;
class CustomRoleInfoChallenge;
class GamePlayerChallenge;
class Timer;
struct GameEndData;

struct PanelChallengeMainContext {
    // 1: the arena starts as soon as the screen has loaded.
    int fromIdx = 0;
};

// The stage template a stage id plays and the boss its lobby shows.
struct ChallengeStageChoice {
    // The challenge_stage_db row (variantPath and skyId always come from it); null for an unknown id.
    const db::challenge_stage_db* row = nullptr;
    std::string prefab;
    int bossId = 0;
    bool variant = false;
};

// How a run's game over goes on.
enum class ChallengeGameOverRoute { Win, ClothRevive, BlessRevive, ReviveOffer, Lose };

struct ChallengeGameOverFacts {
    bool bWin = false;
    bool bNoRevive = false;
    bool bArena = false;
    // The cloth slot holds a piece whose row has type 5 and bRevive.
    bool reviveCloth = false;
    int freeReviveCount = 0;
    // Rewarded videos watched today (item "40").
    int videosToday = 0;
    int blessReviveCount = 0;
    bool reviveAdActive = false;
};

class PanelChallengeMain : public PanelBase {
  public:
    static constexpr const char* URL = "ui://challengeMain/PanelChallengeMain";
    static constexpr int kStartCost = 4;
    static constexpr int kAdEnergy = 16;
    static constexpr float kPropTick = 0.05f;
    static constexpr const char* kAdGetGun = "ad_get_gun_challenge";

    PanelChallengeMain();
    void Dispose() override;
    std::string getSourceName() override { return URL; }
    void getExportNodeNames() override;
    void onAddPreLoadRes(TaskManager& task) override;
    std::string PANEL_NAME() const override { return "挑战模式主界面"; }
    void onWeight() override;
    void onLoaded() override;

    // ---- the plain rules
    // Variant rows (b_challenge_stage_b, challenge_stage_b_switchs) for regular stages; a listed
    // stage without a variant row plays its own row.
    static ChallengeStageChoice chooseStage(const std::string& stageId);
    static ChallengeGameOverRoute gameOverRoute(const ChallengeGameOverFacts& f);
    // Closes the dialogs of the run that has ended (picks, the way choice, the revive and video offers)
    // at once, running none of their actions: nothing they offer reaches a run that is over.
    static void closeRunDialogs();
    // A result screen is open: the run it reports is over.
    static bool resultShowing();
    // The facts of the run that just ended.
    static ChallengeGameOverFacts gameOverFacts(const GameEndData& e);
    // The statistics name of the current run: 52001 arena, 50000 + bonus id, 40000 + stage id.
    static std::string stageStatName();

    // ---- lobby (PanelChallengeMain.cpp)
    void showBtns();
    void hideBtns();
    void refreshBtns();
    void refreshEquipBtnRedPoint();
    void refreshSignBtn();
    void refreshStageRewardRedPoint();
    void fillAd();
    void refreshSaoDangBtn();
    void doSeclectStage(bool bNext);
    void doSaoDang();

    // ---- stage host (PanelChallengeMainHost.cpp)
    void enterStage(std::function<void()> cb, int enterStageId);
    void loadBoss();
    void adaptSkyData(int skyId);
    void itemRefreshReset(bool bOnlyClear);
    void itemRefreshHandle();

    // ---- run (PanelChallengeMainRun.cpp)
    // 0 not ready (no segment, no template, or a template still on its way), 1 started or its start
    // dialog opened, 2 not enough energy.
    int doStartGame(bool bIgnoreCost);
    // Why the loaded stage's run could not end (rows refused at load, an empty template), or "".
    std::string unendingStage();
    void refreshSmallStageInfo();
    void refreshRoleLevelProgress();
    void refreshCurSelectStage();
    void onGameOver(const std::any& data);
    void onBackToLobby(const std::any& data);

    // ---- bonus stages and arena (PanelChallengeMainEntry.cpp)
    void enterEaterEggStage(int stageId, std::function<void()> cb);
    void showEasterEggStageUi();
    void hideEasterEggStageUi();
    void enterVedIdovStage(int stageId, std::function<void()> cb);
    int doStartVedIdovGame(bool bIgnoreCost);
    void showVedIdovUi();
    void refreshVedIdovSelectGunBtn();
    void onLoadEasterEggStage(int id);
    void onEnterEasterEggStage(int id);
    void onAddVedIdovWeapon(bool bAd);

    // Openers of the lobby's meta screens, set by the screens' own registration; unset, the button
    // only logs.
    static inline std::function<void()> openBag;
    static inline std::function<void()> openShop;
    static inline std::function<void()> openSign;
    static inline std::function<void()> openStageReward;
    static inline std::function<void()> openDailyChallenge;
    static inline std::function<void()> openBless;
    // The debug menu (the settings button with b_click_setting_show_debug, the arena's debug button).
    static inline std::function<void()> openDebugMenu;
    // The sign-in's state; unset, the sign button stays hidden.
    static inline std::function<bool()> signEnabled;
    static inline std::function<bool()> signRedPoint;
    static void resetHooks();

    // ---- fields
    engine::WeakRef<engine::SceneObject> runSceneRef;
    engine::WeakRef<engine::SceneObject> vedIdovRunSceneRef;
    bool bPrefabLoaded = false;
    bool bVedIdovPrefabLoaded = false;
    int curSelectStageId = 1;
    std::string advIdSaoDangStage = "sao_dang_stage_challenge";
    PanelChallengeMainContext ctx;
    bool hasCtx = false;
    // Lists 1 to 9; the bonus stages' lists 10 to 13 are BonusStageScene's.
    PropActivation props;
    engine::WeakRef<GamePlayerChallenge> playerScript;
    std::string advIdEnergy = "free_energy_challenge";
    int vedIdovBossInitHp = 0;
    std::shared_ptr<Timer> vedIdovWeaponCountDownTimer;
    // The stage whose template is on its way (empty when none).
    std::string loadingStageId;
    // The stage whose template stands.
    std::string loadedStageId;

    engine::ui::Node* nodeBg = nullptr;
    engine::ui::Button* LLT_buttonSetting = nullptr;
    engine::ui::Button* LLT_buttonVedIdovDebug = nullptr;
    engine::ui::Node* comBoss = nullptr;
    engine::ui::Graph* graphBoss = nullptr;
    engine::ui::Graph* graphBossEff = nullptr;
    engine::ui::Button* buttonStartGame = nullptr;
    engine::ui::Button* buttonStartGameVedIdov = nullptr;
    engine::ui::Button* buttonSaoDangAd = nullptr;
    CustomItemCoinChallenge* comItemCoin = nullptr;
    CustomItemCoinShowChallenge* comItemCoinShow = nullptr;
    CustomItemEnergyChallenge* comItemEnergy = nullptr;
    CustomItemPowerEasterEgg* comItemPower = nullptr;
    engine::ui::Node* comStage = nullptr;
    engine::ui::Text* labelStage = nullptr;
    CustomRoleInfoChallenge* comItemRoleInfo = nullptr;
    engine::ui::Button* buttonStageNext = nullptr;
    engine::ui::Button* buttonStagePre = nullptr;
    engine::ui::Button* buttonPause = nullptr;
    engine::ui::Button* buttonBless = nullptr;
    engine::ui::Button* buttonSign = nullptr;
    engine::ui::Button* buttonStageReward = nullptr;
    engine::ui::Button* buttonVedIdovSelectGun = nullptr;
    engine::ui::Button* buttonEnergyInfinite = nullptr;
    engine::ui::Button* buttonAddDesk = nullptr;
    engine::ui::Button* buttonBackMain = nullptr;
    engine::ui::Button* buttonShare = nullptr;
    engine::ui::Button* buttonPrivacy = nullptr;
    engine::ui::Button* buttonPrivacy2 = nullptr;
    engine::ui::Button* buttonMoreWonderful = nullptr;
    engine::ui::Button* buttonDailyChallenge = nullptr;
    engine::ui::Button* buttonRank = nullptr;
    engine::ui::Node* comSmallStageInfo = nullptr;
    engine::ui::Text* labelSmallStage = nullptr;
    engine::ui::Node* comSmallStageProgress = nullptr;
    engine::ui::Text* labelCurSmallStagePro = nullptr;
    CustomItemStageRoleLevel* comProgressRoleLevel = nullptr;
    // The arena's widget (a CustomItemStageRoleLevel over the arena's role table).
    CustomItemStageRoleLevel* comProgressRoleLevelVedIdov = nullptr;
    engine::ui::Node* comBtmBtns = nullptr;
    engine::ui::Button* buttonMainEquip = nullptr;
    engine::ui::Button* buttonMainStage = nullptr;
    engine::ui::Button* buttonMainShop = nullptr;
    CustomItemStagePrizeBox* comStagePrizeBox = nullptr;
    engine::ui::ProgressBar* progressBarVedIdovBossHp = nullptr;
    engine::ui::Node* groupLeftBtns1 = nullptr;

    // ---- buttons
    void on_click_LLT_buttonSetting();
    void on_click_LLT_buttonVedIdovDebug();
    void on_click_buttonStartGame();
    void on_click_buttonStartGameVedIdov();
    void on_click_buttonSaoDangAd();
    void on_click_buttonStageNext();
    void on_click_buttonStagePre();
    void on_click_buttonPause();
    void on_click_buttonBless();
    void on_click_buttonSign();
    void on_click_buttonStageReward();
    void on_click_buttonVedIdovSelectGun();
    void on_click_buttonEnergyInfinite();
    void on_click_buttonAddDesk();
    void on_click_buttonBackMain();
    void on_click_buttonShare();
    void on_click_buttonPrivacy();
    void on_click_buttonPrivacy2();
    void on_click_buttonMoreWonderful();
    void on_click_buttonDailyChallenge();
    void on_click_buttonRank();
    void on_click_buttonMainEquip();
    void on_click_buttonMainStage();
    void on_click_buttonMainShop();

  private:
    void registerEvents();
    void onRoleLevelPoint(const std::any& data);
    void onStageCoin(const std::any& data);
    void onStageGotEquip(const std::any& data);
    void onDebugStage(const std::any& data);
    void onEasterEggGameOver(const std::any& data);
    void onEasterEggPower(const std::any& data);
    void onRemoveVedIdovWeapon();
    void onSelectedVedIdovWay();
    void onVedIdovGunAd(bool shown);
    static void setFog(bool on);
    void onAdvShowSuc(const std::any& data);
    void onAdvShowFail(const std::any& data);
    void onAddEquip(const std::any& data);
    void onSaoDangReward(const std::string& stageId);
    void registerEnergyTouch();
    void startStep();
    void startAfterPick();
    void declinedRevive(int gotCoin, bool bCollision);
    void loseClose(bool bVedIdovStage);
    void cleanUpRun(bool refreshSaoDang);
    void openLose(int gotCoin, bool bCollision);
    void vedIdovStartStep();
    void stopVedIdovCountDown();
    void onVedIdovBossHp(int hp);
    void destroyRunScene();
    void destroyVedIdovScene();

    int stageLoad_ = 0;
    int bossLoad_ = 0;
    int vedIdovLoad_ = 0;
    int easterEggLoad_ = 0;
    // The bonus stage whose template is on its way, and an enter of it that waits for it (0: none).
    int easterEggLoading_ = 0;
    int easterEggPendingEnter_ = 0;
    std::shared_ptr<Timer> propTimer_;
    engine::WeakRef<engine::SceneObject> bossModel_;
};
