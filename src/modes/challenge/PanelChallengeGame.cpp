/*
 * Runs a challenge stage from load to result and round again. enterStage loads the template of the
 * current stage, swaps the old scene for a new instance and resets the run flags. One timer polls
 * tryStartRun, which starts the run once the scene and its first segment are in place. Another
 * timer walks the props from the player, while segment load events clear or reset their lists.
 * Game over opens a dialog whose yes handler leads back to enterStage, so bRunStarted and
 * bResultShown each hold for one pass of this loop.
 */
#include "modes/challenge/PanelChallengeGame.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/ObjExtentions.h"
#include "framework/core/TaskManager.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "modes/challenge/ChallengeGates.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/GamePlayerParentChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunSky.h"
#include "modes/shared/RunStageHost.h"
#include "ui/base/ExportNode.h"
#include "ui/common/mgrAlert.h"

PanelChallengeGame::PanelChallengeGame() {
    bShowMask = false;
    // Lists 1 to 9 of the challenge screens, in their walk order.
    props.addKind<GamePropPowerAddChallenge>();
    props.addKind<GamePropBulletRangeChallenge>();
    props.addKind<GamePropBulletRateChallenge>();
    props.addKind<GamePropCoinChallenge>();
    props.addKind<GamePropHpAddChallenge>();
    props.addKind<GameRoleLevelChallenge>();
    props.addKind<GameObstacleHitChallenge>();
    props.addKind<GamePropAtkChallenge>();
    props.addKind<GamePropJinXianChallenge>();
}

void PanelChallengeGame::getExportNodeNames() {
    bindExports(*this, *this, "CC_", {exportField(&PanelChallengeGame::labelStage, "labelStage")});
}

void PanelChallengeGame::onAddPreLoadRes(TaskManager& task) {
    // A missing row adds nothing here; enterStage is the one that logs it.
    if (auto* row = db::get_challenge_stage_db(mgrChallengeGame::curStageId)) task.addPrefab(row->prefab);
}

void PanelChallengeGame::onLoaded() {
    registerEvents();
    enterStage();
    engine::WeakRef<PanelChallengeGame> self(this);
    cullTimer_ = Timer::callLoop(
        0.05f,
        [self] {
            if (PanelChallengeGame* p = self.get()) p->itemRefreshHandle();
        },
        this);
    // The loop keeps running after a start, because the next stage has to pass the same check;
    // bRunStarted keeps it idle in between.
    startTimer_ = Timer::callLoopFrame(
        [self] {
            if (PanelChallengeGame* p = self.get()) p->tryStartRun();
        },
        this);
}

void PanelChallengeGame::registerEvents() {
    auto on = [this](const char* id, std::function<void(const std::any&)> fn) {
        KVEventDispatcher::RegisterEvent(id, this, std::move(fn));
    };
    on(GamePlayerParentChallenge::MSG_START_LOAD_RUN_NODE_CHALLENGE, [this](const std::any&) { itemRefreshReset(true); });
    on(GamePlayerParentChallenge::MSG_LOAD_RUN_NODE_COMPLETE_CHALLENGE,
       [this](const std::any&) { itemRefreshReset(false); });
    on(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE, [](const std::any&) { RunSky::apply(6); });
    on(MSG::GAME_OVER_CHALLENGE, [this](const std::any& d) { onGameOver(d); });
}

void PanelChallengeGame::enterStage() {
    const std::string id = mgrChallengeGame::curStageId;
    const auto* row = db::get_challenge_stage_db(id);
    if (!row) {
        engine::Log::error("PanelChallengeGame.enterStage: no challenge stage row " + id);
        return;
    }
    mgrChallengeGame::bEasterEgg = row->bEasterEgg;
    std::string prefab = row->prefab;
    std::string variant = row->variantPath;
    int skyId = row->skyId;
    // Each call takes a new number, and the callback gives up if another call came since. If two
    // calls take 1 and 2, the first finds loadId_ at 2 and returns, so only the second builds a
    // scene.
    int load = ++loadId_;
    engine::WeakRef<PanelChallengeGame> self(this);
    RunAssets::loadTemplate(prefab, 0, this, [self, load, id, prefab, variant, skyId](RunAssets::TemplatePtr tpl) {
        PanelChallengeGame* p = self.get();
        if (!p || p->isDisposed() || load != p->loadId_) return;
        if (!tpl) {
            engine::Log::error("PanelChallengeGame.enterStage: the stage template " + prefab + " did not load");
            return;
        }
        // A failed load has already returned above, which leaves the old scene standing. The lists
        // are cleared before destroyRunScene so that they keep no entries of destroyed objects.
        p->itemRefreshReset(true);
        RunStageHost::hideStartCamera();
        p->destroyRunScene();
        RunStageHost::clearBulletPools(GameBulletChallenge::kPoolFamily);
        // The last run's flag must not start this one before its first segment is in place.
        mgrChallengeGame::bRunNodeLoaded = false;
        p->bRunStarted = false;
        p->bResultShown = false;
        p->runSceneRef = RunAssets::instantiate(tpl, nullptr);
        // Must follow the assignment of runSceneRef, since the reset works from that root.
        p->itemRefreshReset(false);
        RunStageHost::warmVariant(variant);
        RunSky::apply(skyId);
        p->bPrefabLoaded = true;
        mgrChallengeGame::bStart = false;
        if (p->labelStage) p->labelStage->setText(id);
    });
}

void PanelChallengeGame::itemRefreshReset(bool bOnlyClear) { props.reset(runSceneRef.get(), bOnlyClear, playerScript); }

void PanelChallengeGame::itemRefreshHandle() { props.walkFrom(playerScript); }

// PENDING(challenge screens): the lobby's doStartGame takes energy and opens its offers; here the run
// starts for free once the first segment is in place.
void PanelChallengeGame::tryStartRun() {
    // After a result bRunStarted stays true until enterStage's callback resets it, so the old
    // scene cannot start again while the next one loads.
    if (bRunStarted || !bPrefabLoaded || !runSceneRef.get() || !mgrChallengeGame::bRunNodeLoaded) return;
    bRunStarted = true;
    mgrChallengeGame::addBulletLevel(1, true);
    // bStart is set before the start event goes out, so its handlers already find the run started;
    // bPause is cleared after the dispatch.
    mgrChallengeGame::bStart = true;
    KVEventDispatcher::DispatchEvent(MSG::GAME_START_CHALLENGE);
    mgrChallengeGame::bPause = false;
}

std::string PanelChallengeGame::resultText(bool win, int coins) {
    return std::string(win ? "挑战成功" : "挑战失败") + "\n获得金币 " + std::to_string(coins);
}

// PENDING(challenge screens): the win and lose screens and the revive offers; here the first game
// over of a run shows its result, a win moves the saved stage on, and yes loads the selected stage.
void PanelChallengeGame::onGameOver(const std::any& data) {
    // The flag stays set until the next scene is built, so repeated game overs are ignored even
    // while that scene loads.
    if (bResultShown) return;
    const GameEndData* e = eventData<GameEndData>(data);
    // Data that yields no GameEndData leaves bResultShown unset, so a later valid event can still
    // show the result.
    if (!e) return;
    bResultShown = true;
    bool win = e->bWin;
    int coins = e->gotCoin;
    // Done here and not in the yes handler, so a win counts even if the dialog is never confirmed.
    if (win) mgrChallengeGame::passStage();
    engine::WeakRef<PanelChallengeGame> self(this);
    mgrAlert::alertDialog(
        resultText(win, coins),
        [self, coins] {
            // The coins are paid and the attributes cleared even if the panel is gone by then;
            // only the reload needs the panel, hence the weak reference.
            if (coins > 0 && mItem::Inst) mItem::Inst->addItem("4", coins, 2);
            mgrChallengeGame::clearAttrValue();
            if (PanelChallengeGame* p = self.get()) p->enterStage();
        },
        nullptr, true);
}

void PanelChallengeGame::destroyRunScene() { RunStageHost::destroy(runSceneRef); }

void PanelChallengeGame::Dispose() {
    PanelBase::Dispose();
    // The event handlers hold a raw this, so they must be removed before the panel goes away. A
    // template load still under way needs no cancelling, as its callback checks isDisposed.
    KVEventDispatcher::RemoveEvent(this);
    destroyRunScene();
    if (cullTimer_) cullTimer_->stop();
    if (startTimer_) startTimer_->stop();
}
