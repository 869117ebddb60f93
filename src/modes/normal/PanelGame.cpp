#include "modes/normal/PanelGame.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Text.h"
#include "framework/assets/mgrDownload.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Main.h"
#include "framework/core/ObjExtentions.h"
#include "framework/core/Pool.h"
#include "framework/core/TaskManager.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/ServiceHooks.h"
#include "framework/services/mgrAdv.h"
#include "framework/services/mgrSdk.h"
#include "modes/normal/CustomItemCoin.h"
#include "modes/normal/CustomItemEnergy.h"
#include "modes/normal/CustomItemPower.h"
#include "modes/normal/CustomItemStageCoinProgress.h"
#include "modes/normal/GameObstacleHit.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/GamePlayerParent.h"
#include "modes/normal/GamePropBaseBulletNum.h"
#include "modes/normal/GamePropBulletNum.h"
#include "modes/normal/GamePropBulletRange.h"
#include "modes/normal/GamePropBulletRate.h"
#include "modes/normal/GamePropCoin.h"
#include "modes/normal/GamePropLoopStageDoor.h"
#include "modes/normal/GamePropLoopStageTipDoor.h"
#include "modes/normal/GameRoleLevel.h"
#include "modes/normal/GameUpgrade.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/PanelAdGetCoin.h"
#include "modes/normal/PanelEnergyInfinite.h"
#include "modes/normal/PanelGetGold.h"
#include "modes/normal/PanelGetLeiFu.h"
#include "modes/normal/PanelLoseGame.h"
#include "modes/normal/PanelPrize.h"
#include "modes/normal/PanelSuperGun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GameBullet.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/HeroWords.h"
#include "modes/shared/LobbyButtons.h"
#include "modes/shared/PropActivation.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/StageContent.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunSky.h"
#include "modes/shared/RunStageHost.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/ScenePool.h"
#include "ui/base/ExportNode.h"
#include "ui/base/ToolsUI.h"
#include "ui/base/UiTween.h"
#include "ui/common/PanelAddDeskTop.h"
#include "ui/common/PanelEggMsgData.h"
#include "ui/common/PanelMain.h"
#include "ui/common/PanelSetting.h"
#include "ui/common/mgrAlert.h"
#include "ui/common/mgrGuide.h"
#include "ui/common/mgrVideoRecorder.h"

namespace {

void showNode(engine::ui::Node* n, bool v) {
    if (n) n->setVisible(v);
}


}  // namespace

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
    props.addKind<GameObstacleHit>();
    props.addKind<GamePropLoopStageTipDoor>();
}

void PanelGame::getExportNodeNames() {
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
    if (auto* row = db::get_stage_db(mgrGame::curStageId)) task.addPrefab(row->prefab);
    if (NormalRun::isStageB(mgrGame::curStageId))
        if (auto* b = db::get_stage_b_db(mgrGame::curStageId)) task.addPrefab(b->prefab);
    for (const char* key :
         {"Assets/Game/res/prefab/map/obstacleHit3.prefab", "Assets/Game/res/prefab/map/bullet.prefab",
          "Assets/Game/res/prefab/map/playerParent.prefab",
          "Assets/Game/res/prefab/role/daoshi/daoshi01.prefab"})
        task.addPrefab(key);
}

void PanelGame::onLoaded() {
    GameStatistics::statisCommonEvent("20001", "0", "0");
    if (comItemStageCoinProgress)
        _oriStageCoinProPos = glm::vec2(comItemStageCoinProgress->x(), comItemStageCoinProgress->y());
    registerEvents();
    showNode(LB_comStartGame, false);
    showNode(comDiFuTip, false);
    showNode(comGhostWallStageTip, false);
    fillPowerUpgrade();
    fillRateUpgrade();
    enterStage();
    engine::WeakRef<PanelGame> self(this);
    beginTimer_ = Timer::callLater(
        2.0f,
        [self] {
            PanelGame* p = self.get();
            if (!p) return;
            p->bShowBegin = true;
            showNode(p->LB_comStartGame, !mgrGame::bStart);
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
    if (mgrAdv::checkActive("banner_PanelGame")) mgrAdv::closeAdv("banner_PanelGame");
    cullTimer_ = Timer::callLoop(
        0.05f,
        [self] {
            if (PanelGame* p = self.get()) p->itemRefreshHandle();
        },
        this);
}

void PanelGame::registerEvents() {
    auto on = [this](const char* id, std::function<void(const std::any&)> fn) {
        KVEventDispatcher::RegisterEvent(id, this, std::move(fn));
    };
    on(BASE_MSG::SDK_INSTALL_SHORTCUT_SUC, [this](const std::any&) { showNode(buttonAddDesk, false); });
    on(BASE_MSG::ADV_SHOW_SUC, [this](const std::any& d) { onAdvShowSuc(d); });
    // Coins and the two levels change what the upgrade buttons offer; other items (energy, the video
    // counter) do not, and must not report the video face as shown again.
    on(BASE_MSG::ITEM_CHANGE, [this](const std::any& d) {
        if (NormalRun::isItemChange(d, "2") || NormalRun::isItemChange(d, "10") ||
            NormalRun::isItemChange(d, "11")) {
            fillPowerUpgrade();
            fillRateUpgrade();
        }
    });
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
    on(MSG::GAME_NEXT, [this](const std::any& d) { onNextOrRestart(d, true); });
    on(MSG::GAME_RESTART, [this](const std::any& d) { onNextOrRestart(d, false); });
    on(MSG::GAME_BULLET_POWER_CHANGE, [this](const std::any& d) { onPowerChange(d); });
    on(MSG::GAME_STAGE_COIN_CHANGE, [this](const std::any& d) { onStageCoinChange(d); });
    on(MSG::ENERGY_INFINITE, [this](const std::any&) {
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

std::vector<engine::WeakRef<GameObstacleHit>>& PanelGame::pillars() {
    return props.list<GameObstacleHit>(kPillarList);
}

int PanelGame::stageNumber() const {
    return static_cast<int>(std::strtol(mgrGame::curStageId.c_str(), nullptr, 10));
}

std::optional<PanelGame::StageChoice> PanelGame::chooseStageRow(const std::string& stageId) {
    int n = static_cast<int>(std::strtol(stageId.c_str(), nullptr, 10));
    const auto& list = db::rixa_db::stage_b_switchs;
    auto pick = [](const auto& row, bool b) {
        return StageChoice{row.prefab, row.variantPath, row.skyId, row.bGhostWallStage, b};
    };
    // A B row without a template (a bad table member) falls back to the stage's own row.
    if (db::rixa_db::b_stage_b == 1 && std::find(list.begin(), list.end(), n) != list.end())
        if (auto* b = db::get_stage_b_db(stageId); b && !b->prefab.empty()) return pick(*b, true);
    if (auto* a = db::get_stage_db(stageId)) return pick(*a, false);
    return std::nullopt;
}

void PanelGame::enterStage() {
    if (comItemStageCoinProgress) {
        comItemStageCoinProgress->resetValue();
        engine::Tweens::kill(comItemStageCoinProgress);
        comItemStageCoinProgress->setXY(_oriStageCoinProPos.x, _oriStageCoinProPos.y);
        comItemStageCoinProgress->setScale(1, 1);
    }
    mgrGame::bGhostWallStage = false;
    mgrGame::ghostWallLoopCount = 0;
    mgrGame::isGhostWallUnlocked = false;
    mgrGame::clearGhostWallHitWord();
    // The announcement of the last run's underworld goes with it.
    removeEffect(strParticle3, graphEffCLDF);
    if (mgrGame::curStageId == "2" && !mgrGuide::isFinished(kGuidePower)) {
        mgrGuide::registerGuideNode(kGuideNodePower, buttonPowerUpgrade);
        mgrGuide::startGuide(kGuidePower, false);
        showNode(groupBtnPowerCoin, true);
        showNode(groupBtnPowerAd, false);
    }
    std::optional<StageChoice> row = chooseStageRow(mgrGame::curStageId);
    if (!row) {
        engine::Log::error("PanelGame.enterStage: no stage row " + mgrGame::curStageId);
        return;
    }
    mgrGame::bGhostWallStage = row->bGhostWallStage;
    int skyId = row->skyId;
    std::string variant = row->variantPath;
    int id = ++loadId_;
    engine::WeakRef<PanelGame> self(this);
    std::string prefab = row->prefab;
    RunAssets::loadTemplate(prefab, 0, this, [self, id, skyId, prefab, variant](RunAssets::TemplatePtr tpl) {
        PanelGame* p = self.get();
        if (!p || p->isDisposed() || id != p->loadId_) return;
        if (!tpl) {
            engine::Log::error("PanelGame.enterStage: the stage template " + prefab + " did not load");
            return;
        }
        p->itemRefreshReset(true);
        RunStageHost::hideStartCamera();
        p->destroyRunScene();
        RunStageHost::clearBulletPools("Bullet");
        p->runSceneRef = RunAssets::instantiate(tpl, nullptr);
        // A copy with nothing in it never starts, and one without a route would end as a win at once.
        std::string fault = StageContent::templateFault(p->runSceneRef.get(), prefab);
        if (fault.empty()) {
            auto* carrier = p->runSceneRef->getComponentInChildren<GamePlayerParent>(true);
            fault = StageContent::routeFault(carrier ? carrier->posNodeRoot.get() : nullptr, prefab);
        }
        if (!fault.empty()) {
            StageContent::refuse("PanelGame.enterStage", "stage " + mgrGame::curStageId + ": " + fault);
            p->on_click_buttonBackMain();
            return;
        }
        p->itemRefreshReset(false);
        RunStageHost::warmVariant(variant);
        RunSky::apply(skyId);
        p->bPrefabLoaded = true;
        mgrGame::bStart = false;
        p->bRunOpen = false;
        p->changeVisible(true);
        if (p->labelStage) p->labelStage->setText("第" + std::to_string(mgrGame::curShowStageId) + "关");
        if (p->comItemPower) p->comItemPower->setAmount(-1);
    });
}

void PanelGame::destroyRunScene() { RunStageHost::destroy(runSceneRef); }

void PanelGame::itemRefreshReset(bool bOnlyClear) { props.reset(runSceneRef.get(), bOnlyClear, playerScript); }

void PanelGame::itemRefreshHandle() { props.walkFrom(playerScript); }

void PanelGame::onLoopStagePropReset() {
    if (engine::SceneObject* root = runSceneRef.get()) props.relist(root);
}

void PanelGame::onStartTouch(KVTouchEventContext& ctx) {
    if (!(ctx.bMove || ctx.bClick)) return;
    if (mgrGame::bStart || !bPrefabLoaded || bOpenPanelStart) return;
    doStartGame();
}

void PanelGame::doStartGame() {
    if (!mgrGame::bEnergyInfinite) {
        if (NormalRun::itemAmount("3") < 2 || !mItem::Inst) {
            mgrAlert::alertText("体力不足2点");
            if (energyOfferShows()) Director::openPanelWithSingleton<PanelEnergyInfinite>();
            return;
        }
        mItem::Inst->subItem("3", 2, -1);
        if (LB_comStartGame)
            mgrAlert::alertItemTipIcon("3", -2, ObjExtentions::GetGlobalPosition(LB_comStartGame));
    }
    bOpenPanelStart = true;
    auto start = [] { KVEventDispatcher::DispatchEventImm(MSG::GAME_START, std::any()); };
    if (mgrGame::tryAlertSuperGunDialog()) {
        Director::openPanelByWait<PanelSuperGun>(PanelSuperGunContext{start});
        return;
    }
    if (mgrGame::tryAlertAdCoinDialog()) {
        Director::openPanelByWait<PanelAdGetCoin>(PanelAdGetCoinContext{200, start});
        return;
    }
    start();
}

void PanelGame::onGameStart() {
    if (mgrAdv::checkActive("banner_PanelGame")) mgrAdv::dispatchAdv("banner_PanelGame", "", true, false);
    bOpenPanelStart = false;
    mgrGame::bStart = true;
    bRunOpen = true;
    changeVisible(false);
    removeEffect(strParticle1, graphBtnPower);
    removeEffect(strParticle2, graphBtnRate);
    if (!mgrGame::bDiFuStage) GameStatistics::statisOnStageStart(std::to_string(stageNumber() + 30000), "0");
    mgrVideoRecorder::startRecordGameVideo();
}

void PanelGame::onGameOver(const std::any& data) {
    const GameEndData* end = eventData<GameEndData>(data);
    // One result per run: a second end of the same run is ignored.
    if (!end || !bRunOpen) return;
    bRunOpen = false;
    if (mgrAdv::checkActive("banner_PanelGame")) mgrAdv::closeAdv("banner_PanelGame");
    mgrVideoRecorder::stopRecordGameVideo();
    std::string stage = std::to_string(stageNumber() + 30000);
    std::any coins = end->gotCoin;
    if (end->bWin) {
        GameStatistics::statisOnStageEnd(stage, "1", "0");
        bool leiFu = false;
        if (mgrGame::bDiFuStage) {
            GameStatistics::statisOnStageEnd("31001", "1", "0");
            leiFu = mgrGame::bulletId <= 1;
        }
        mgrGame::passStage();
        if (leiFu) {
            KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_BULLET_CHANGED, std::string("2"));
            Director::openPanelByWait<PanelGetLeiFu>(coins);
        } else {
            Director::openPanelByWait<PanelGetGold>(coins);
        }
    } else {
        mgrGame::playedStageId = mgrGame::curStageId;
        if (mgrGame::bDiFuStage) GameStatistics::statisOnStageEnd("31001", "0", "0");
        GameStatistics::statisOnStageEnd(stage, "0", end->bCollision ? "0" : "1");
        Director::openPanelByWait<PanelLoseGame>(coins);
    }
    mgrGame::bDiFuStage = false;
    mgrGame::clearContinuousPassRedDoorCount();
    mgrGame::bNoBulletStage = false;
}

void PanelGame::grantCoins(int coins, glm::vec2 from, int reason) {
    if (coins <= 0 || !mItem::Inst) return;
    showNode(comItemCoin, true);
    int before = mItem::Inst->getItemAmount("2");
    mItem::Inst->addItem("2", coins, reason);
    if (comItemCoin) {
        comItemCoin->setAmount(before);
        int after = before > INT_MAX - coins ? INT_MAX : before + coins;  // the store saturates too
        comItemCoin->showAddCoinEffect(glm::vec3(from, 0), coins, after);
    }
}

bool PanelGame::shouldAlertAddDesk() {
    return db::rixa_db::isSupportInstallShortcut && !mgrSdk::isInstallShortcut() &&
           !mgrGame::bAlertedAddDesk && db::rixa_db::b_open_add_desktop_dialog == 1;
}

void PanelGame::onNextOrRestart(const std::any& data, bool next) {
    grantCoins(eventValue<int>(data, 0), ObjExtentions::GetGlobalPosition(this), 2);
    enterStage();
    if (next) {
        // At most one follow-up after a won stage, none during the tutorial.
        if (ServiceHooks::isGuiding && ServiceHooks::isGuiding()) return;
        if (shouldAlertAddDesk()) {
            Director::openPanelByWait<PanelAddDeskTop>();
            return;
        }
        if (db::rixa_db::b_alert_prize_box == 1) {
            Director::openPanelByWait<PanelPrize>();
            return;
        }
    }
    mgrGame::tryAlertEggDialog();
}

void PanelGame::onEggReward(const std::any& data) {
    const PanelEggMsgData* egg = eventData<PanelEggMsgData>(data);
    if (!egg) return;
    grantCoins(egg->count, egg->pos, -1);
}

void PanelGame::changeVisible(bool bShow) {
    for (engine::ui::Node* n : std::initializer_list<engine::ui::Node*>{
             nodeTouchArea, nodeBg, LLT_buttonSetting, groupLeftBtns1, buttonPowerUpgrade, buttonRateUpgrade,
             comItemCoin, comItemEnergy})
        showNode(n, bShow);
    showNode(LB_comStartGame, bShow && bShowBegin);
    // The offer is not taken during a run.
    showNode(buttonEnergyInfinite, bShow && energyOfferShows());
    showNode(comItemPower, !bShow);
    showNode(comItemStageCoinProgress, !bShow);
    if (bShow) {
        fillPowerUpgrade();
        fillRateUpgrade();
    }
}

void PanelGame::showDifuTip() {
    if (!comDiFuTip) return;
    comDiFuTip->setX(800);
    comDiFuTip->setVisible(true);
    float restX = graphDiFuTipReferPos ? graphDiFuTipReferPos->x() : 0;
    engine::WeakRef<engine::ui::Component> tip(comDiFuTip);
    auto seq = engine::Tweens::sequence();
    seq->append(UiTween::xyTo(comDiFuTip, glm::vec2(restX, comDiFuTip->y()), 1.0f)
                    ->setEase(engine::Ease::OutBack)
                    .shared_from_this());
    seq->appendInterval(1.0f);
    seq->append(UiTween::xyTo(comDiFuTip, glm::vec2(-800, comDiFuTip->y()), 1.0f));
    seq->appendCallback([tip] {
        if (auto* t = tip.get()) t->setVisible(false);
    });
}

void PanelGame::onPowerChange(const std::any& data) {
    const GamePlayerAddPowerData* d = eventData<GamePlayerAddPowerData>(data);
    if (!d || !comItemPower) return;
    if (d->bChangeNumAtOnce)
        comItemPower->actionToNum(d->allPower);
    else
        comItemPower->showAddCoinEffect(glm::vec3(LobbyButtons::screenPointOf(d->hitPos, d->camera), 0), d->addNum,
                                        d->allPower);
}

void PanelGame::onStageCoinChange(const std::any& data) {
    const GamePlayerAddCoinData* d = eventData<GamePlayerAddCoinData>(data);
    if (!d || !comItemStageCoinProgress) return;
    comItemStageCoinProgress->showChangeCoinEff(glm::vec3(LobbyButtons::screenPointOf(d->hitPos, d->camera), 0), d->addNum,
                                                d->allCoin);
}

void PanelGame::onStageCoinProReduce(const std::any&) {
    if (!comItemStageCoinProgress) return;
    UiTween::scaleTo(comItemStageCoinProgress, glm::vec2(2, 2), 1.0f);
    if (graphStageCoinProgressReferPos)
        UiTween::xyTo(comItemStageCoinProgress,
                      glm::vec2(graphStageCoinProgressReferPos->x(), graphStageCoinProgressReferPos->y()),
                      1.0f);
}

void PanelGame::onLoopStageTip(const std::any& data) {
    if (labelGhostWallStageTip) labelGhostWallStageTip->setText(RunUtil::textPayload(data));
    showNode(comGhostWallStageTip, true);
    engine::WeakRef<PanelGame> self(this);
    Timer::callLater(
        4.0f,
        [self] {
            if (PanelGame* p = self.get()) showNode(p->comGhostWallStageTip, false);
        },
        this);
}

void PanelGame::fillPowerUpgrade() {
    if (!buttonPowerUpgrade) return;
    GameUpgrade::Offer o = GameUpgrade::powerOffer();
    buttonPowerUpgrade->setVisible(o.available && !mgrGame::bStart);
    if (!o.available) return;
    if (labelBtnPowerCost) labelBtnPowerCost->setText(std::to_string(o.cost));
    if (labelBtnPowerCur) labelBtnPowerCur->setText(std::to_string(o.cur));
    if (labelBtnPowerNextAdd) labelBtnPowerNextAdd->setText("(+" + std::to_string(o.gain) + ")");
    bool ad = GameUpgrade::coins() < o.cost && mgrAdv::checkActive(advId);
    showNode(groupBtnPowerAd, ad);
    showNode(groupBtnPowerCoin, !ad);
    if (ad) mgrAdv::statisVideoShow(advId);
}

void PanelGame::fillRateUpgrade() {
    if (!buttonRateUpgrade) return;
    GameUpgrade::Offer o = GameUpgrade::rateOffer();
    // Past the table a level would cost coins for no effect: the button goes.
    buttonRateUpgrade->setVisible(o.available && !mgrGame::bStart);
    if (!o.available) return;
    if (labelBtnRateCost) labelBtnRateCost->setText(std::to_string(o.cost));
    if (labelBtnRateCur) labelBtnRateCur->setText(std::to_string(o.cur));
    if (labelBtnRateNextAdd) labelBtnRateNextAdd->setText("(+" + std::to_string(o.gain) + ")");
    bool ad = GameUpgrade::coins() < o.cost && mgrAdv::checkActive(advIdRate);
    showNode(groupBtnRateAd, ad);
    showNode(groupBtnRateCoin, !ad);
    if (ad) mgrAdv::statisVideoShow(advIdRate);
}

void PanelGame::doClickUpgradePower(bool bIngoreCost) {
    if (!GameUpgrade::upgradePower(bIngoreCost)) return;
    fillPowerUpgrade();
    addEffect(strParticle1, graphBtnPower, 0, 1);
    RunFeedback::playSound("10007");
    mgrAlert::alertText("威力提升成功");
}

void PanelGame::doClickUpgradeRate(bool bIngoreCost) {
    if (!GameUpgrade::upgradeRate(bIngoreCost)) return;
    fillRateUpgrade();
    addEffect(strParticle2, graphBtnRate, 0, 1);
    RunFeedback::playSound("10007");
    mgrAlert::alertText("射速提升成功");
}

void PanelGame::on_click_buttonPowerUpgrade() {
    GameStatistics::statisCommonEvent(std::to_string(stageNumber() + 61000));
    // The tutorial's upgrade is free.
    if (mgrGuide::isGuiding()) {
        doClickUpgradePower(true);
        mgrGuide::sendGuideMsg(kGuideClickPower);
        return;
    }
    GameUpgrade::Offer o = GameUpgrade::powerOffer();
    if (o.available && GameUpgrade::coins() < o.cost && mgrAdv::checkActive(advId)) {
        if (db::rixa_db::b_free_upgrade_power_dialog == 1)
            mgrAlert::alertAdDialog("是否看视频免费升级威力？", advId,
                                    [this] { mgrAdv::dispatchAdv(advId, "1"); });
        else
            mgrAdv::dispatchAdv(advId, "1");
        return;
    }
    doClickUpgradePower(false);
}

void PanelGame::on_click_buttonRateUpgrade() {
    GameStatistics::statisCommonEvent(std::to_string(stageNumber() + 63000));
    GameUpgrade::Offer o = GameUpgrade::rateOffer();
    if (o.available && GameUpgrade::coins() < o.cost && mgrAdv::checkActive(advIdRate)) {
        if (db::rixa_db::b_free_upgrade_rate_dialog == 1)
            mgrAlert::alertAdDialog("是否看视频免费升级射速？", advIdRate,
                                    [this] { mgrAdv::dispatchAdv(advIdRate); });
        else
            mgrAdv::dispatchAdv(advIdRate);
        return;
    }
    doClickUpgradeRate(false);
}

void PanelGame::onAdvShowSuc(const std::any& data) {
    const AdvUserData* u = eventData<AdvUserData>(data);
    if (!u) return;
    if (u->advName == advId && u->param == "1") {
        doClickUpgradePower(true);
    } else if (u->advName == advIdEnergy) {
        if (mItem::Inst) mItem::Inst->addItem("3", 8, 3);
        mgrAlert::alertText("恭喜获得8点体力");
    } else if (u->advName == advIdRate) {
        doClickUpgradeRate(true);
    }
}

void PanelGame::registerEnergyTouch() {
    LobbyButtons::registerEnergyTouch(comItemEnergy, {advIdEnergy, [] { return mgrGame::bEnergyInfinite; },
                                                      "是否看视频免费获得8点体力？", true});
}

void PanelGame::fillAd() {
    if (comItemEnergy)
        comItemEnergy->setAdIconShow(!mgrGame::bEnergyInfinite && mgrAdv::checkActive(advIdEnergy));
}

bool PanelGame::energyOfferShows() {
    return !mgrGame::bEnergyInfinite && mgrAdv::checkActive("infinite_energy");
}

void PanelGame::refreshBtns() {
    LobbyButtons::refresh({buttonEnergyInfinite, buttonAddDesk, buttonShare, buttonPrivacy, buttonPrivacy2,
                           buttonMoreWonderful},
                          !mgrGame::bStart && energyOfferShows());
}

void PanelGame::on_click_LLT_buttonSetting() {
    Director::openPanelByWait<PanelSetting>();
    if (db::rixa_db::b_click_setting_show_debug == 1 && ServiceHooks::openDebugMenu)
        ServiceHooks::openDebugMenu();
}

void PanelGame::on_click_buttonEnergyInfinite() {
    GameStatistics::statisCommonEvent("70000", "0", "0");
    Director::openPanelWithSingleton<PanelEnergyInfinite>();
}

void PanelGame::on_click_buttonAddDesk() { mgrSdk::installShortcut(""); }

void PanelGame::on_click_buttonShare() {
    GameStatistics::statisCommonEvent("72000", "0", "0");
    mgrSdk::share("none");
}

void PanelGame::on_click_buttonPrivacy() { mgrSdk::openAdvancedSetting(); }

void PanelGame::on_click_buttonPrivacy2() {
    engine::Log::info("---> on_click_buttonPrivacy2");
    mgrSdk::openAdvancedSetting();
}

void PanelGame::on_click_buttonMoreWonderful() {
    engine::Log::info("---> on_click_buttonMoreWonderful");
    mgrSdk::openMoreWonderful();
}

void PanelGame::on_click_buttonBackMain() {
    engine::Log::info("---> on_click_buttonBackMain");
    KVEventDispatcher::RemoveEvent(this);
    if (engine::SceneObject* s = runSceneRef.get()) s->setActive(false);
    destroyRunScene();
    Director::openPanelByWait<PanelMain>();
    close();
}

void PanelGame::on_click_LLT_buttonSign() { engine::Log::info("---> on_click_LLT_buttonSign"); }

void PanelGame::on_click_LLT_buttonPrize() { engine::Log::info("---> on_click_LLT_buttonPrize"); }

void PanelGame::Dispose() {
    PanelBase::Dispose();
    KVEventDispatcher::RemoveEvent(this);
    destroyRunScene();
    if (beginTimer_) beginTimer_->stop();
    if (cullTimer_) cullTimer_->stop();
}
