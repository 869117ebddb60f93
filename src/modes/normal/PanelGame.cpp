/*
 * Sets the game screen up, wires it to the run and takes it down again. The constructor fixes the
 * order of the prop lists, the export table ties UI nodes and clicks to members, and onLoaded then
 * registers the events, enters the stage and starts two timers. From there control is driven by
 * events: a run reports through KVEventDispatcher, and the handlers here pass the data on to the
 * HUD and run methods. The stage in play and whether a run is on are shared through
 * mgrGame::curStageId and mgrGame::bStart. Dispose removes the events, the run scene and the
 * timers.
 */
#include "modes/normal/PanelGame.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/TaskManager.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/mgrAdv.h"
#include "modes/normal/CustomItemCoin.h"
#include "modes/normal/CustomItemEnergy.h"
#include "modes/normal/CustomItemPower.h"
#include "modes/normal/CustomItemStageCoinProgress.h"
#include "modes/normal/GameObstacleHit.h"
#include "modes/normal/GamePropBaseBulletNum.h"
#include "modes/normal/GamePropBulletNum.h"
#include "modes/normal/GamePropBulletRange.h"
#include "modes/normal/GamePropBulletRate.h"
#include "modes/normal/GamePropCoin.h"
#include "modes/normal/GamePropLoopStageDoor.h"
#include "modes/normal/GamePropLoopStageTipDoor.h"
#include "modes/normal/GameRoleLevel.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/HeroWords.h"
#include "modes/shared/PropActivation.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunSky.h"
#include "ui/base/ExportNode.h"
#include "ui/base/ToolsUI.h"
#include "ui/base/UiTween.h"

PanelGame::PanelGame() {
    bShowMask = false;
    // Lists 1-7 (the gate kinds), the pillars, then the tip doors: the walk order.
    props.addKind<GamePropBaseBulletNum>();
    props.addKind<GamePropBulletNum>();
    props.addKind<GamePropBulletRange>();
    props.addKind<GamePropBulletRate>();
    props.addKind<GamePropCoin>();
    props.addKind<GamePropLoopStageDoor>();
    props.addKind<GameRoleLevel>();
    // The eighth kind added, so its zero-based index is 7, the value of kPillarList. pillars()
    // asks for this list by that index and by type; a kind inserted above this line must move the
    // constant along with it.
    props.addKind<GameObstacleHit>();
    props.addKind<GamePropLoopStageTipDoor>();
}

void PanelGame::getExportNodeNames() {
    // Each entry pairs a member with the name of its node in the UI template, so a rename there
    // needs the same change here. exportButton entries also name the click handler. The node
    // pointers start as nullptr in the header.
    bindExports(
        *this, *this, "CC_",
        {exportField(&PanelGame::nodeTouchArea, "nodeTouchArea"),
         exportField(&PanelGame::graphDiFuTipReferPos, "graphDiFuTipReferPos"),
         exportField(&PanelGame::graphStageCoinProgressReferPos, "graphStageCoinProgressReferPos"),
         exportField(&PanelGame::graphEffCLDF, "graphEffCLDF"),
         exportField(&PanelGame::graphBtnPower, "graphBtnPower"),
         exportField(&PanelGame::graphBtnRate, "graphBtnRate"),
         exportField(&PanelGame::LB_comStartGame, "LB_comStartGame"),
         exportButton(&PanelGame::LLT_buttonSetting, "LLT_buttonSetting",
                      &PanelGame::on_click_LLT_buttonSetting),
         exportField(&PanelGame::comItemCoin, "comItemCoin"),
         exportField(&PanelGame::comItemEnergy, "comItemEnergy"),
         exportField(&PanelGame::comItemPower, "comItemPower"),
         exportField(&PanelGame::labelStage, "labelStage"),
         exportField(&PanelGame::comItemStageCoinProgress, "comItemStageCoinProgress"),
         exportButton(&PanelGame::buttonEnergyInfinite, "buttonEnergyInfinite",
                      &PanelGame::on_click_buttonEnergyInfinite),
         exportButton(&PanelGame::buttonBackMain, "buttonBackMain", &PanelGame::on_click_buttonBackMain),
         exportButton(&PanelGame::LLT_buttonSign, "LLT_buttonSign", &PanelGame::on_click_LLT_buttonSign),
         exportButton(&PanelGame::LLT_buttonPrize, "LLT_buttonPrize", &PanelGame::on_click_LLT_buttonPrize),
         exportButton(&PanelGame::buttonAddDesk, "buttonAddDesk", &PanelGame::on_click_buttonAddDesk),
         exportButton(&PanelGame::buttonShare, "buttonShare", &PanelGame::on_click_buttonShare),
         exportButton(&PanelGame::buttonPrivacy, "buttonPrivacy", &PanelGame::on_click_buttonPrivacy),
         exportButton(&PanelGame::buttonPrivacy2, "buttonPrivacy2", &PanelGame::on_click_buttonPrivacy2),
         exportButton(&PanelGame::buttonMoreWonderful, "buttonMoreWonderful",
                      &PanelGame::on_click_buttonMoreWonderful),
         exportField(&PanelGame::groupLeftBtns1, "groupLeftBtns1"),
         exportButton(&PanelGame::buttonPowerUpgrade, "buttonPowerUpgrade",
                      &PanelGame::on_click_buttonPowerUpgrade),
         exportButton(&PanelGame::buttonRateUpgrade, "buttonRateUpgrade",
                      &PanelGame::on_click_buttonRateUpgrade),
         exportField(&PanelGame::groupBtnPowerCoin, "groupBtnPowerCoin"),
         exportField(&PanelGame::groupBtnPowerAd, "groupBtnPowerAd"),
         exportField(&PanelGame::groupBtnRateCoin, "groupBtnRateCoin"),
         exportField(&PanelGame::groupBtnRateAd, "groupBtnRateAd"),
         exportField(&PanelGame::labelBtnPowerCost, "labelBtnPowerCost"),
         exportField(&PanelGame::labelBtnPowerCur, "labelBtnPowerCur"),
         exportField(&PanelGame::labelBtnPowerNextAdd, "labelBtnPowerNextAdd"),
         exportField(&PanelGame::labelBtnRateCost, "labelBtnRateCost"),
         exportField(&PanelGame::labelBtnRateCur, "labelBtnRateCur"),
         exportField(&PanelGame::labelBtnRateNextAdd, "labelBtnRateNextAdd"),
         exportField(&PanelGame::nodeBg, "nodeBg"),
         exportField(&PanelGame::comDiFuTip, "comDiFuTip"),
         exportField(&PanelGame::comGhostWallStageTip, "comGhostWallStageTip"),
         exportField(&PanelGame::labelGhostWallStageTip, "labelGhostWallStageTip")});
}

void PanelGame::onAddPreLoadRes(TaskManager& task) {
    // The stage's own prefab is queued on a B stage too, because chooseStageRow falls back to it
    // when the B row has no prefab of its own to offer.
    if (auto* row = db::get_stage_db(mgrGame::curStageId)) task.addPrefab(row->prefab);
    if (NormalRun::isStageB(mgrGame::curStageId))
        if (auto* b = db::get_stage_b_db(mgrGame::curStageId)) task.addPrefab(b->prefab);
    // Needed whichever stage is chosen, so these do not depend on the stage id.
    for (const char* key :
         {"Assets/Game/res/prefab/map/obstacleHit3.prefab", "Assets/Game/res/prefab/map/bullet.prefab",
          "Assets/Game/res/prefab/map/playerParent.prefab",
          "Assets/Game/res/prefab/role/daoshi/daoshi01.prefab"})
        task.addPrefab(key);
}

void PanelGame::onLoaded() {
    GameStatistics::statisCommonEvent("20001", "0", "0");
    // Taken before anything moves the widget. onStageCoinProReduce tweens it away during a run,
    // and enterStage puts it back at this position.
    if (comItemStageCoinProgress)
        _oriStageCoinProPos = glm::vec2(comItemStageCoinProgress->x(), comItemStageCoinProgress->y());
    // The handlers are in place before enterStage, so an event sent while the stage loads finds
    // its receiver.
    registerEvents();
    showNode(LB_comStartGame, false);
    showNode(comDiFuTip, false);
    showNode(comGhostWallStageTip, false);
    fillPowerUpgrade();
    fillRateUpgrade();
    enterStage();
    // The timers and the touch callback hold this weak reference instead of the panel itself; once
    // the panel is gone, get() gives null and they do nothing.
    engine::WeakRef<PanelGame> self(this);
    // For the first two seconds there is no start prompt and no touch handler, so a tap left over
    // from the previous screen cannot start a run and spend energy.
    beginTimer_ = Timer::callLater(
        2.0f,
        [self] {
            PanelGame* p = self.get();
            if (!p) return;
            // changeVisible reads this flag: a stage that finishes loading before the timer fires
            // leaves the prompt hidden, one that finishes later shows it at once.
            p->bShowBegin = true;
            showNode(p->LB_comStartGame, !mgrGame::bStart);
            // Registered once for the life of the screen, not per stage; onStartTouch decides at
            // each touch whether a run may start.
            if (p->nodeTouchArea)
                ToolsUI::registerTouch(p->nodeTouchArea, [self](KVTouchEventContext& c) {
                    if (PanelGame* q = self.get()) q->onStartTouch(c);
                });
        },
        this);
    showNode(LLT_buttonSign, false);
    showNode(LLT_buttonPrize, false);
    refreshBtns();
    registerEnergyTouch();
    fillAd();
    // The banner belongs to a run: onGameStart opens it and onGameOver closes it, so one still
    // active here is closed while the screen waits for a start.
    if (mgrAdv::checkActive("banner_PanelGame")) mgrAdv::closeAdv("banner_PanelGame");
    // Culls about 20 times a second. The handle is kept so that Dispose can stop the loop.
    cullTimer_ = Timer::callLoop(
        0.05f,
        [self] {
            if (PanelGame* p = self.get()) p->itemRefreshHandle();
        },
        this);
}

void PanelGame::registerEvents() {
    // Registers under this panel as owner, which lets a single RemoveEvent(this) drop all the
    // handlers. They capture a plain this, so that call has to come before the panel is destroyed.
    auto on = [this](const char* id, std::function<void(const std::any&)> fn) {
        KVEventDispatcher::RegisterEvent(id, this, std::move(fn));
    };
    on(BASE_MSG::SDK_INSTALL_SHORTCUT_SUC, [this](const std::any&) { showNode(buttonAddDesk, false); });
    on(BASE_MSG::ADV_SHOW_SUC, [this](const std::any& d) { onAdvShowSuc(d); });
    // Coins and the two levels change what the upgrade buttons offer; other items (energy, the video
    // counter) do not, and must not report the video face as shown again.
    on(BASE_MSG::ITEM_CHANGE, [this](const std::any& d) {
        // Starting a run takes 2 of item "3", which matches none of these ids, so the buttons are
        // not refilled. A refill that ends on the video face calls statisVideoShow again.
        if (NormalRun::isItemChange(d, "2") || NormalRun::isItemChange(d, "10") ||
            NormalRun::isItemChange(d, "11")) {
            fillPowerUpgrade();
            fillRateUpgrade();
        }
    });
    // Entering the underworld has two steps: the sky changes here, while the tip, the stage label
    // and the start statistic wait for the COMPLETE event. The matching end statistic, also
    // "31001", is sent by onGameOver.
    on(MSG::MSG_ENTER_DI_FU_STAGE, [this](const std::any&) {
        if (auto* row = db::get_di_fu_stage_db("1")) RunSky::apply(row->skyId);
    });
    on(MSG::MSG_ENTER_DI_FU_STAGE_COMPLETE, [this](const std::any&) {
        showDifuTip();
        if (labelStage) labelStage->setText("地府");
        GameStatistics::statisOnStageStart("31001", "0");
    });
    on(MSG::MSG_LOOP_STAGE_TIP, [this](const std::any& d) { onLoopStageTip(d); });
    on(MSG::MSG_CAN_ENTER_DI_FU_STAGE, [this](const std::any&) {
        RunFeedback::playSound("10042");
        // The banner goes as the other words do: it would hide the underworld's pillars.
        addEffect(strParticle3, graphEffCLDF, HeroWords::kWordLife, 1);
    });
    on(BASE_MSG::MSG_STAGE_COIN_PRO_REDUCE, [this](const std::any& d) { onStageCoinProReduce(d); });
    on(MSG::GAME_START, [this](const std::any&) { onGameStart(); });
    on(MSG::GAME_OVER, [this](const std::any& d) { onGameOver(d); });
    // Both events enter whatever stage mgrGame::curStageId names at that moment; the flag only
    // allows the follow-up panels after a won stage.
    on(MSG::GAME_NEXT, [this](const std::any& d) { onNextOrRestart(d, true); });
    on(MSG::GAME_RESTART, [this](const std::any& d) { onNextOrRestart(d, false); });
    on(MSG::GAME_BULLET_POWER_CHANGE, [this](const std::any& d) { onPowerChange(d); });
    on(MSG::GAME_STAGE_COIN_CHANGE, [this](const std::any& d) { onStageCoinChange(d); });
    on(MSG::ENERGY_INFINITE, [this](const std::any&) {
        // energyOfferShows reads mgrGame::bEnergyInfinite, so the flag must be set before this
        // event arrives, or the offer button would stay.
        refreshBtns();
        if (comItemEnergy) {
            comItemEnergy->setAmount(-1);
            comItemEnergy->setAdIconShow(false);
        }
    });
    on(MSG::EGG_REWARD, [this](const std::any& d) { onEggReward(d); });
    // The pillar comes as a weak ref: it may be gone by the time the queued event arrives.
    on(MSG::MSG_OBSTACLEHIT_LOADED, [this](const std::any& d) {
        if (auto* ref = eventData<engine::WeakRef<GameObstacleHit>>(d))
            if (GameObstacleHit* p = ref->get()) PropActivation::track(pillars(), p);
    });
    on(MSG::MSG_LOOP_STAGE_PROP_RESET, [this](const std::any&) { onLoopStagePropReset(); });
}

// Accepts null, so callers can pass a node pointer without testing it first.
void PanelGame::showNode(engine::ui::Node* n, bool v) {
    if (n) n->setVisible(v);
}

void PanelGame::Dispose() {
    PanelBase::Dispose();
    // on_click_buttonBackMain removes the events and the scene as well, so both steps may run a
    // second time here.
    KVEventDispatcher::RemoveEvent(this);
    destroyRunScene();
    // The timers are created in onLoaded; a panel disposed before that has none to stop.
    if (beginTimer_) beginTimer_->stop();
    if (cullTimer_) cullTimer_->stop();
}
