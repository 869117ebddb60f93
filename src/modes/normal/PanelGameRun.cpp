// The game screen's run: the stage chosen and entered, the run started and ended, coins granted.
#include "modes/normal/PanelGame.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Text.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/ObjExtentions.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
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
#include "modes/normal/NormalRun.h"
#include "modes/normal/PanelAdGetCoin.h"
#include "modes/normal/PanelEnergyInfinite.h"
#include "modes/normal/PanelGetGold.h"
#include "modes/normal/PanelGetLeiFu.h"
#include "modes/normal/PanelLoseGame.h"
#include "modes/normal/PanelPrize.h"
#include "modes/normal/PanelSuperGun.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunSky.h"
#include "modes/shared/RunStageHost.h"
#include "modes/shared/StageContent.h"
#include "ui/base/ExportNode.h"
#include "ui/base/ToolsUI.h"
#include "ui/base/UiTween.h"
#include "ui/common/PanelAddDeskTop.h"
#include "ui/common/PanelEggMsgData.h"
#include "ui/common/mgrAlert.h"
#include "ui/common/mgrGuide.h"
#include "ui/common/mgrVideoRecorder.h"

// Returned by reference, so the MSG_OBSTACLEHIT_LOADED handler adds late pillars to the very list
// that is culled.
std::vector<engine::WeakRef<GameObstacleHit>>& PanelGame::pillars() {
    return props.list<GameObstacleHit>(kPillarList);
}

int PanelGame::stageNumber() const {
    // An id that is not a number gives 0 and does not throw.
    return static_cast<int>(std::strtol(mgrGame::curStageId.c_str(), nullptr, 10));
}

std::optional<PanelGame::StageChoice> PanelGame::chooseStageRow(const std::string& stageId) {
    // A B row needs four things: the switch at 1, this number in the list, a row for the id and a
    // prefab in it. With the list {3, 5}, stage "5" may play its B row while "4" plays its own.
    int n = static_cast<int>(std::strtol(stageId.c_str(), nullptr, 10));
    const auto& list = db::rixa_db::stage_b_switchs;
    // Generic because the two tables have different row types with the same field names.
    auto pick = [](const auto& row, bool b) {
        return StageChoice{row.prefab, row.variantPath, row.skyId, row.bGhostWallStage, b};
    };
    // A B row without a template (a bad table member) falls back to the stage's own row.
    if (db::rixa_db::b_stage_b == 1 && std::find(list.begin(), list.end(), n) != list.end())
        if (auto* b = db::get_stage_b_db(stageId); b && !b->prefab.empty()) return pick(*b, true);
    if (auto* a = db::get_stage_db(stageId)) return pick(*a, false);
    // Neither table has a usable row; enterStage logs this and loads nothing.
    return std::nullopt;
}

// Works in two parts. The counters and flags are reset at once, while the scene is swapped only
// when the template has loaded; until then the old scene stays.
void PanelGame::enterStage() {
    if (comItemStageCoinProgress) {
        comItemStageCoinProgress->resetValue();
        // The tweens are killed before the position is restored, otherwise one still running from
        // onStageCoinProReduce would drag the widget away again.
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
    // The power tutorial runs on stage "2" until it is finished. Its upgrade costs nothing, so the
    // coin face is chosen over the video face.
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
    // Numbers the load so that only the latest one counts. If load 4 is pending when the stage is
    // entered again as 5, the callback of 4 finds loadId_ at 5 and returns.
    int id = ++loadId_;
    engine::WeakRef<PanelGame> self(this);
    std::string prefab = row->prefab;
    RunAssets::loadTemplate(prefab, 0, this, [self, id, skyId, prefab, variant](RunAssets::TemplatePtr tpl) {
        PanelGame* p = self.get();
        if (!p || p->isDisposed() || id != p->loadId_) return;
        // Nothing has been torn down yet, so a failed load leaves the previous scene standing.
        if (!tpl) {
            engine::Log::error("PanelGame.enterStage: the stage template " + prefab + " did not load");
            return;
        }
        // The prop lists are emptied before the scene that holds those props is destroyed, and
        // filled again from the new copy further down, once it has passed the checks.
        p->itemRefreshReset(true);
        RunStageHost::hideStartCamera();
        p->destroyRunScene();
        RunStageHost::clearBulletPools("Bullet");
        p->runSceneRef = RunAssets::instantiate(tpl, nullptr);
        // A copy with nothing in it never starts, and one without a route would end as a win at once.
        std::string fault = StageContent::templateFault(p->runSceneRef.get(), prefab);
        // The route is examined only after the copy itself was found good, since this step
        // dereferences it. A missing carrier is handed on as a null route for routeFault to judge.
        if (fault.empty()) {
            auto* carrier = p->runSceneRef->getComponentInChildren<GamePlayerParent>(true);
            fault = StageContent::routeFault(carrier ? carrier->posNodeRoot.get() : nullptr, prefab);
        }
        if (!fault.empty()) {
            StageContent::refuse("PanelGame.enterStage", "stage " + mgrGame::curStageId + ": " + fault);
            // This closes the panel, so the return must follow directly: the lines below would set
            // up a screen that is being left.
            p->on_click_buttonBackMain();
            return;
        }
        p->itemRefreshReset(false);
        RunStageHost::warmVariant(variant);
        RunSky::apply(skyId);
        p->bPrefabLoaded = true;
        // Cleared before changeVisible(true), which refills the upgrade buttons: they stay hidden
        // while bStart is set.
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
    // Lists the props of the current scene anew without replacing it; with no scene there is
    // nothing to list.
    if (engine::SceneObject* root = runSceneRef.get()) props.relist(root);
}

void PanelGame::onStartTouch(KVTouchEventContext& ctx) {
    if (!(ctx.bMove || ctx.bClick)) return;
    // bOpenPanelStart covers the time between paying and GAME_START, when an offer panel may be
    // open. Without it a second touch would take another 2 energy.
    if (mgrGame::bStart || !bPrefabLoaded || bOpenPanelStart) return;
    doStartGame();
}

void PanelGame::doStartGame() {
    if (!mgrGame::bEnergyInfinite) {
        // Exactly 2 energy is enough and leaves 0; with 1 the player gets the message and, if it
        // can show, the unlimited offer.
        if (NormalRun::itemAmount("3") < 2 || !mItem::Inst) {
            mgrAlert::alertText("体力不足2点");
            if (energyOfferShows()) Director::openPanelWithSingleton<PanelEnergyInfinite>();
            return;
        }
        mItem::Inst->subItem("3", 2, -1);
        if (LB_comStartGame)
            mgrAlert::alertItemTipIcon("3", -2, ObjExtentions::GetGlobalPosition(LB_comStartGame));
    }
    // Set before any offer opens. The energy is already spent here, so each path below has to lead
    // to start: the panels receive it as their callback.
    bOpenPanelStart = true;
    auto start = [] { KVEventDispatcher::DispatchEventImm(MSG::GAME_START, std::any()); };
    // One offer at most per start, the super gun before the coins.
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
    // The latch can go, because bStart now turns further touches away.
    bOpenPanelStart = false;
    mgrGame::bStart = true;
    bRunOpen = true;
    changeVisible(false);
    removeEffect(strParticle1, graphBtnPower);
    removeEffect(strParticle2, graphBtnRate);
    // An ordinary stage reports its number plus 30000, so stage 3 is "30003". An underworld run
    // reports "31001" from its own event instead.
    if (!mgrGame::bDiFuStage) GameStatistics::statisOnStageStart(std::to_string(stageNumber() + 30000), "0");
    mgrVideoRecorder::startRecordGameVideo();
}

void PanelGame::onGameOver(const std::any& data) {
    const GameEndData* end = eventData<GameEndData>(data);
    // One result per run: a second end of the same run is ignored.
    if (!end || !bRunOpen) return;
    // Closed before anything else happens, so a second GAME_OVER stops at the test above. bStart
    // stays true until enterStage has the next scene ready, so touches cannot start a run under
    // the result panel.
    bRunOpen = false;
    if (mgrAdv::checkActive("banner_PanelGame")) mgrAdv::closeAdv("banner_PanelGame");
    mgrVideoRecorder::stopRecordGameVideo();
    // Built before passStage is called, so the statistics name the stage just played whatever that
    // call does to curStageId.
    std::string stage = std::to_string(stageNumber() + 30000);
    // Only handed to the result panel. The player's coins change later, when GAME_NEXT or
    // GAME_RESTART brings an amount to onNextOrRestart.
    std::any coins = end->gotCoin;
    if (end->bWin) {
        GameStatistics::statisOnStageEnd(stage, "1", "0");
        bool leiFu = false;
        if (mgrGame::bDiFuStage) {
            GameStatistics::statisOnStageEnd("31001", "1", "0");
            // An underworld win with bullet 0 or 1 leads to PanelGetLeiFu and announces bullet
            // "2"; from 2 upwards it ends in the usual gold panel.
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
    // Reset last, since the branches above still read it to choose the statistics and the panel.
    mgrGame::bDiFuStage = false;
    mgrGame::clearContinuousPassRedDoorCount();
    mgrGame::bNoBulletStage = false;
}

void PanelGame::grantCoins(int coins, glm::vec2 from, int reason) {
    if (coins <= 0 || !mItem::Inst) return;
    showNode(comItemCoin, true);
    // Read before the coins are added, so the counter can be set back to the old amount and the
    // effect can count up to the new one.
    int before = mItem::Inst->getItemAmount("2");
    mItem::Inst->addItem("2", coins, reason);
    if (comItemCoin) {
        comItemCoin->setAmount(before);
        // Compares before adding, because int overflow is undefined. With 5 left below INT_MAX and
        // 10 coins, the result is INT_MAX. coins is positive here, so the subtraction cannot
        // overflow.
        int after = before > INT_MAX - coins ? INT_MAX : before + coins;  // the store saturates too
        comItemCoin->showAddCoinEffect(glm::vec3(from, 0), coins, after);
    }
}

bool PanelGame::shouldAlertAddDesk() {
    return db::rixa_db::isSupportInstallShortcut && !mgrSdk::isInstallShortcut() &&
           !mgrGame::bAlertedAddDesk && db::rixa_db::b_open_add_desktop_dialog == 1;
}

void PanelGame::onNextOrRestart(const std::any& data, bool next) {
    // An event without a number counts as 0, which grantCoins ignores.
    grantCoins(eventValue<int>(data, 0), ObjExtentions::GetGlobalPosition(this), 2);
    enterStage();
    // Tested after enterStage, because that call may have just started the tutorial. During one
    // the egg dialog is skipped too, not only the two panels.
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
    // Reached after a restart, or after a won stage when neither panel above was opened.
    mgrGame::tryAlertEggDialog();
}

void PanelGame::onEggReward(const std::any& data) {
    const PanelEggMsgData* egg = eventData<PanelEggMsgData>(data);
    if (!egg) return;
    // The coins fly from the place given in the message; a count of zero or less grants nothing.
    grantCoins(egg->count, egg->pos, -1);
}
