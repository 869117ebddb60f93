// The challenge main screen's run side: the start, the run's HUD, the game over with its revives
// and results, and the way back to the lobby.
#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/ObjExtentions.h"
#include "framework/core/Timer.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/ChallengeCounters.h"
#include "meta/challenge/CustomItemStageRoleLevel.h"
#include "meta/challenge/PanelChallengeAdRoleLevelPoint.h"
#include "meta/challenge/PanelChallengeMain.h"
#include "meta/challenge/PanelChallengePause.h"
#include "meta/challenge/PanelChallengeResult.h"
#include "meta/challenge/PanelChallengeRevive.h"
#include "meta/challenge/PanelChallengeReward.h"
#include "meta/challenge/PanelChallengeRightWrongWay.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/ChallengeStage.h"
#include "modes/challenge/GameDropEquipChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/GamePlayerAddRoleLevelPointData.h"
#include "modes/shared/LobbyButtons.h"
#include "modes/shared/RunStageHost.h"
#include "modes/shared/StageContent.h"
#include "modes/vedidov/VedIdovPanels.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "ui/common/mgrAlert.h"

namespace {

// Lets callers pass a node the layout may lack; a null one is skipped.
void setShown(engine::ui::Node* n, bool v) {
    if (n) n->setVisible(v);
}

// Turns a hit position in the world into the flat point where a HUD effect starts, with z set to
// 0.
glm::vec3 hudPoint(glm::vec3 world, const engine::Camera* cam) {
    return glm::vec3(LobbyButtons::screenPointOf(world, cam), 0);
}

}  // namespace

// Builds the stage's name for the statistics. The arena has one fixed name and is tested first,
// easter egg stages count up from 50000 and the others from 40000, so stage "12" reports as
// "40012". The name depends on the current flags and stage id, so it must be taken before either
// changes.
std::string PanelChallengeMain::stageStatName() {
    if (mgrChallengeGame::bVedIdovStage) return "52001";
    if (mgrChallengeGame::bEasterEgg) return std::to_string(50000 + mgrChallengeGame::curEasterEggStageId);
    return std::to_string(40000 + std::atoi(mgrChallengeGame::curStageId.c_str()));
}

// ---- start

std::string PanelChallengeMain::unendingStage() {
    // Rows refused at load, then the template's copy.
    std::string why = CfgLoader::refused("challenge_stage_db", loadedStageId);
    // Each later source is asked only while no reason has been found, so the first reason wins. An
    // empty result means the stage may start.
    if (why.empty()) why = CfgLoader::refused("challenge_bullet_level_db");
    // The prefab comes from chooseStage, so a stage playing its variant is checked under the
    // variant's name.
    if (why.empty()) why = StageContent::templateFault(runSceneRef.get(), chooseStage(loadedStageId).prefab);
    return why;
}

// Returns 0 when the start is refused with nothing spent, 2 when the player lacks energy, and 1
// when the start goes ahead. The debug start relies on this: it tries again for as long as it gets
// 0.
int PanelChallengeMain::doStartGame(bool bIgnoreCost) {
    // A stage whose run could not end never starts, and costs nothing; the lobby stays usable.
    if (bPrefabLoaded && runSceneRef && loadingStageId.empty()) {
        // The fault test needs a standing scene, so it runs only when one is loaded and no other
        // is on its way. The same condition is tested again below, where it refuses without a
        // message.
        if (std::string why = unendingStage(); !why.empty()) {
            StageContent::refuse("PanelChallengeMain.doStartGame", "stage " + loadedStageId + ": " + why);
            return 0;
        }
    }
    // enterStage calls awaitRunNode for each new scene, so a start is turned away here until the
    // first segment is in place.
    if (!mgrChallengeGame::bRunNodeLoaded) return 0;
    // The template test comes first: a start refused for a template still on its way (or missing)
    // costs nothing, and never starts the old template that the arriving one would replace mid-run.
    if (!bPrefabLoaded || !runSceneRef || !loadingStageId.empty()) return 0;
    if (!bIgnoreCost && !mgrChallengeGame::bEnergyInfinite) {
        // Without an item store the amount counts as 0. Having exactly the cost is enough: with a
        // cost of 5, a player with 4 is refused and one with 5 is left with 0.
        int have = mItem::Inst ? mItem::Inst->getItemAmount("5") : 0;
        if (have < kStartCost) {
            mgrAlert::alertText("体力不足" + std::to_string(kStartCost) + "点");
            if (mgrAdv::checkActive("infinite_energy_challenge") && !mgrChallengeGame::bEnergyInfinite &&
                mgrChallengeGame::openEnergyOffer)
                mgrChallengeGame::openEnergyOffer([] {});
            return 2;
        }
        // The energy is taken only here, after every refusal above has been passed.
        if (mItem::Inst) mItem::Inst->subItem("5", kStartCost, -1);
        if (buttonStartGame)
            mgrAlert::alertItemTipIcon("5", -kStartCost, ObjExtentions::GetGlobalPosition(buttonStartGame));
    }
    // The start buttons go before any dialog opens, so they cannot be pressed again while the
    // start waits for one.
    hideBtns();
    setShown(buttonStartGame, false);
    setShown(buttonStartGameVedIdov, false);
    mgrChallengeGame::addBulletLevel(1, true);
    engine::WeakRef<PanelChallengeMain> self(this);
    // With the dialog, startStep waits for its callback, yet this method still returns 1 at once.
    // A return of 1 therefore does not mean that the run is already moving.
    if (mgrChallengeGame::tryAlertAdRoleLevelPointDialog())
        Director::openPanelByWait<PanelChallengeAdRoleLevelPoint>(PanelChallengeAdRoleLevelPointContext{[self] {
            if (PanelChallengeMain* p = self.get()) p->startStep();
        }});
    else
        startStep();
    return 1;
}

// Marks the run as started and then either sends the start event at once or, when the worn hat
// grants a pick, leaves that to startAfterPick. The started flag is already set while the pick is
// open.
void PanelChallengeMain::startStep() {
    mgrChallengeGame::setStarted(true);
    const EquipLevel* hat = mgrEquip::getEquippedByTypeId(1);
    const auto* hatRow = hat ? db::get_challenge_equip_db(hat->equipId) : nullptr;
    // No hat, or a hat without a row, takes the direct path below.
    if (hatRow && hatRow->bSelectReward) {
        // The run holds still under the pick until it closes.
        mgrChallengeGame::holdPause();
        engine::WeakRef<PanelChallengeMain> self(this);
        Director::openPanelByWait<PanelChallengeReward>(PanelChallengeRewardContext{[self] {
            // Released before the screen is tested, so the hold ends even if this screen is gone
            // when the pick closes.
            mgrChallengeGame::releasePause();
            if (PanelChallengeMain* p = self.get()) p->startAfterPick();
        }});
        return;
    }
    KVEventDispatcher::DispatchEventImm(MSG::GAME_START_CHALLENGE);
    // The run starts with no dialog holding it.
    mgrChallengeGame::clearPause();
    refreshSmallStageInfo();
    refreshRoleLevelProgress();
    if (!mgrChallengeGame::bEasterEgg) GameStatistics::statisOnStageStart(stageStatName(), "0");
}

// Repeats the end of startStep for the path with a pick. It does not clear the pause, because the
// only hold that path took was released by the pick's callback.
void PanelChallengeMain::startAfterPick() {
    KVEventDispatcher::DispatchEventImm(MSG::GAME_START_CHALLENGE);
    refreshSmallStageInfo();
    refreshRoleLevelProgress();
    if (!mgrChallengeGame::bEasterEgg) GameStatistics::statisOnStageStart(stageStatName(), "0");
}

// ---- HUD

void PanelChallengeMain::refreshSmallStageInfo() {
    // Easter egg stages show a fixed text, the others their number: stage "12" reads "第12关". The
    // label below shows progress through the small stages, such as "2/5".
    if (labelSmallStage)
        labelSmallStage->setText(mgrChallengeGame::bEasterEgg ? "彩蛋关卡" : "第" + mgrChallengeGame::curStageId + "关");
    if (labelCurSmallStagePro)
        labelCurSmallStagePro->setText(std::to_string(mgrChallengeGame::smallStageId) + "/" +
                                       std::to_string(mgrChallengeGame::smallStageLength));
}

void PanelChallengeMain::refreshRoleLevelProgress() {
    // The arena and the ordinary run have a progress widget each; the flag picks the one in use,
    // here and in onRoleLevelPoint.
    CustomItemStageRoleLevel* w = mgrChallengeGame::bVedIdovStage ? comProgressRoleLevelVedIdov : comProgressRoleLevel;
    if (w) w->fillData();
}

void PanelChallengeMain::refreshCurSelectStage() {
    // The stage id is text, and atoi gives 0 for an empty or non-numeric one; the lower bound
    // turns that into stage 1. "7" stays 7.
    curSelectStageId = std::max(1, std::atoi(mgrChallengeGame::curStageId.c_str()));
}

// Plays the points effect from the place of the hit. An event without the expected data is
// ignored.
void PanelChallengeMain::onRoleLevelPoint(const std::any& data) {
    const auto* d = eventData<GamePlayerAddRoleLevelPointData>(data);
    if (!d) return;
    CustomItemStageRoleLevel* w = mgrChallengeGame::bVedIdovStage ? comProgressRoleLevelVedIdov : comProgressRoleLevel;
    if (w) w->showChangeCoinEff(hudPoint(d->hitPos, d->camera), d->addPoint, d->allPoint);
}

void PanelChallengeMain::onStageCoin(const std::any& data) {
    const auto* d = eventData<GamePlayerAddCoinData>(data);
    if (d && comItemCoinShow) comItemCoinShow->showAddCoinEffect(hudPoint(d->hitPos, d->camera), d->addNum, d->allCoin);
}

void PanelChallengeMain::onStageGotEquip(const std::any& data) {
    const auto* d = eventData<GameChallengePlayerStageGotEquipData>(data);
    // One piece is counted per event, and the last argument carries the equip id where the coin
    // effect passes the new total.
    if (d && comStagePrizeBox) comStagePrizeBox->showChangeCoinEff(hudPoint(d->hitPos, d->camera.get()), 1, d->equipId);
}

void PanelChallengeMain::on_click_buttonPause() {
    engine::Log::info("---> on_click_buttonPause");
    // The run is told to pause before the panel is asked for, so it does not depend on the panel
    // being open.
    KVEventDispatcher::DispatchEventImm(MSG::GAME_PAUSE_CHALLENGE);
    Director::openPanelByWait<PanelChallengePause>();
}

// ---- game over

ChallengeGameOverRoute PanelChallengeMain::gameOverRoute(const ChallengeGameOverFacts& f) {
    using R = ChallengeGameOverRoute;
    // The order of these tests is the order of preference: a win, the free revive of the cloth,
    // the bless revive, the ad offer, then the loss. With no cloth, 10 videos today and no bless
    // revive used, the route is BlessRevive; at 9 videos it is ReviveOffer if the ad is active,
    // else Lose. bNoRevive rules out all three revives, while the arena rules out only the first
    // two.
    if (f.bWin) return R::Win;
    if (f.reviveCloth && !f.bNoRevive && !f.bArena && f.freeReviveCount == 0) return R::ClothRevive;
    if (!f.bArena && !f.bNoRevive && f.videosToday >= 10 && f.blessReviveCount == 0) return R::BlessRevive;
    if (!f.bNoRevive && f.reviveAdActive) return R::ReviveOffer;
    return R::Lose;
}

// Gathers everything gameOverRoute looks at, so the choice itself reads no global state.
ChallengeGameOverFacts PanelChallengeMain::gameOverFacts(const GameEndData& e) {
    ChallengeGameOverFacts f;
    f.bWin = e.bWin;
    f.bNoRevive = e.bNoRevive;
    f.bArena = mgrChallengeGame::bVedIdovStage;
    // The cloth counts only if its row is of type 5 and also has bRevive set. With nothing worn,
    // or no row for it, the fact keeps its default.
    if (const EquipLevel* cloth = mgrEquip::getEquippedByTypeId(3))
        if (const auto* row = db::get_challenge_equip_db(cloth->equipId)) f.reviveCloth = row->type == 5 && row->bRevive;
    f.freeReviveCount = mgrChallengeGame::freeReviveCount;
    f.videosToday = mItem::Inst ? mItem::Inst->getItemAmount("40") : 0;
    f.blessReviveCount = mgrChallengeGame::getBlessReviveCount();
    f.reviveAdActive = mgrAdv::checkActive("ad_revive_challenge");
    return f;
}

// Settles the end of a run by route. A win or a loss opens a result and cleans up, the two
// automatic revives do neither, and the offer leaves the clean-up to declinedRevive.
void PanelChallengeMain::onGameOver(const std::any& data) {
    const GameEndData* e = eventData<GameEndData>(data);
    if (!e) return;
    using R = ChallengeGameOverRoute;
    // Copied out because the offer's callback runs later, when the event's data can no longer be
    // relied on.
    int gotCoin = e->gotCoin;
    bool collision = e->bCollision;
    engine::WeakRef<PanelChallengeMain> self(this);
    switch (gameOverRoute(gameOverFacts(*e))) {
        case R::Win: {
            // Sent before passStage, since the name is built from the current stage id.
            GameStatistics::statisOnStageEnd(stageStatName(), "1", "0");
            if (!mgrChallengeGame::bEasterEgg) mgrChallengeGame::passStage();
            closeRunDialogs();
            PanelChallengeWinGameContext c;
            c.gotCoin = gotCoin;
            Director::openPanelByWait<PanelChallengeWinGame>(c);
            // Must follow passStage and come before loadBoss, which previews the boss of the stage
            // selected here.
            refreshCurSelectStage();
            loadBoss();
            cleanUpRun(true);
            break;
        }
        case R::ClothRevive:
            KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REVIVE_CHALLENGE);
            mgrChallengeGame::useFreeRevive();
            break;
        case R::BlessRevive:
            KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REVIVE_CHALLENGE);
            // Counting the revive takes the next game over past this route, which asks for a count
            // of 0.
            mgrChallengeGame::addBlessReviveCount(1);
            break;
        case R::ReviveOffer:
            // Only the refusal is handled here. The weak reference lets the callback do nothing if
            // this screen has gone by then.
            Director::openPanelByWait<PanelChallengeRevive>(PanelChallengeReviveContext{[self, gotCoin, collision] {
                if (PanelChallengeMain* p = self.get()) p->declinedRevive(gotCoin, collision);
            }});
            break;
        case R::Lose:
            openLose(gotCoin, collision);
            cleanUpRun(true);
            break;
    }
}

namespace {
// Closes the open panels of one type one after another, as findPanel gives back a single panel per
// call.
template <class T>
void closeAll() {
    // Bounded: a panel the director no longer holds is not found again.
    for (int i = 0; i < 8; ++i) {
        T* p = Director::findPanel<T>();
        if (!p) return;
        Director::closePanel(p);
    }
}
}  // namespace

// Clears away the dialogs that belong to a run before a win or lose panel opens, so none is left
// standing with the result.
void PanelChallengeMain::closeRunDialogs() {
    closeAll<PanelChallengeReward>();
    closeAll<PanelChallengeRightWrongWay>();
    closeAll<PanelChallengeRevive>();
    closeAll<PanelChallengeAdRoleLevelPoint>();
    closeAll<PanelChallengeVedIdovStartSelectSkill>();
    closeAll<PanelChallengeVedIdovThreeSelectOne>();
    closeAll<PanelChallengeVedIdovAdGetGun>();
}

bool PanelChallengeMain::resultShowing() {
    return Director::findPanel<PanelChallengeWinGame>() || Director::findPanel<PanelChallengeLoseGame>();
}

// Closes the run's dialogs, reports the loss and opens the lose panel. It does not reset the run;
// both callers do that straight afterwards with cleanUpRun.
void PanelChallengeMain::openLose(int gotCoin, bool bCollision) {
    closeRunDialogs();
    // The last value tells the cause apart: "0" for a collision and "1" for any other end.
    GameStatistics::statisOnStageEnd(stageStatName(), "0", bCollision ? "0" : "1");
    bool arena = mgrChallengeGame::bVedIdovStage;
    engine::WeakRef<PanelChallengeMain> self(this);
    PanelChallengeLoseGameContext c;
    c.gotCoin = gotCoin;
    c.bVedIdovStage = arena;
    // The arena flag is captured by value, so closing the panel acts on the kind of run that was
    // lost, even if the global flag has changed since.
    c.closeCb = [self, arena] {
        if (PanelChallengeMain* p = self.get()) p->loseClose(arena);
    };
    Director::openPanelByWait<PanelChallengeLoseGame>(c);
}

// Ends the run the way the Lose route does, except that the sao dang button is not refreshed.
void PanelChallengeMain::declinedRevive(int gotCoin, bool bCollision) {
    openLose(gotCoin, bCollision);
    cleanUpRun(false);
}

// Drops what the run built up: role level, attribute values and the arena's countdowns. The
// automatic revive routes do not come through here, so a revived run keeps its level and
// attributes.
void PanelChallengeMain::cleanUpRun(bool refreshSaoDang) {
    mgrChallengeGame::resetRoleLevel();
    mgrChallengeGame::clearAttrValue();
    bVedIdovPrefabLoaded = false;
    stopVedIdovCountDown();
    mgrChallengeVedIdovGame::endWeaponCountDown();
    refreshVedIdovSelectGunBtn();
    if (refreshSaoDang) refreshSaoDangBtn();
}

// Runs when the lose panel closes. The equipment ad is considered only after an ordinary run,
// while the arena scene is destroyed in both cases.
void PanelChallengeMain::loseClose(bool bVedIdovStage) {
    if (!bVedIdovStage) mgrChallengeGame::tryAlertAdGotEquipDialog(nullptr);
    destroyVedIdovScene();
}

// Reloads the current stage, which replaces the scene the run has used, and brings the buttons
// back. The event carries the coins to pay out, 0 if it has none.
void PanelChallengeMain::onBackToLobby(const std::any& data) {
    int n = eventValue<int>(data, 0);
    enterStage(nullptr, 0);
    showBtns();
    if (n > 0 && comItemCoin) {
        comItemCoin->setVisible(true);
        // Read before the coins are added, so the counter can start from the old amount. With 100
        // held and 30 earned, the store goes to 130 while the label shows 100 and the effect
        // counts up to 130.
        int old = mItem::Inst ? mItem::Inst->getItemAmount("4") : 0;
        if (mItem::Inst) mItem::Inst->addItem("4", n, 2);
        comItemCoin->setAmount(old);
        comItemCoin->showAddCoinEffect(glm::vec3(ObjExtentions::GetGlobalPosition(this), 0), n, old + n);
    }
    setShown(buttonStartGame, true);
    // The arena's button returns only while its switch is on.
    setShown(buttonStartGameVedIdov, db::rixa_db::b_show_mao_shan == 1);
}

void PanelChallengeMain::onDebugStage(const std::any& data) {
    std::string id;
    if (const auto* s = eventData<std::string>(data)) id = *s;
    // Must come before enterStage, which is called with 0 and so reads the current stage id.
    mgrChallengeGame::setStageId(id);
    engine::WeakRef<PanelChallengeMain> self(this);
    enterStage(
        [self] {
            // The template is in, its first segment comes a few frames later: start once the run
            // accepts it (10 s at most).
            auto frames = std::make_shared<int>(0);
            // Tries the start once a frame. The count sits behind a shared pointer so that it
            // carries over from call to call even if the callback is copied.
            Timer::callLoopFrame(
                [self, frames](Timer& t) {
                    PanelChallengeMain* p = self.get();
                    // Also stops when the run has been started some other way, so it is not
                    // started twice.
                    if (!p || p->isDisposed() || mgrChallengeGame::bStart) return t.stop();
                    // The cost is ignored, so the energy refusal cannot occur: 0 means not ready
                    // yet and 1 means started.
                    if (p->doStartGame(true) != 0) {
                        p->refreshSmallStageInfo();
                        return t.stop();
                    }
                    // 600 refusals make the 10 seconds at 60 frames a second; after that it gives
                    // up with an error.
                    if (++*frames >= 600) {
                        engine::Log::error("PanelChallengeMain: the debug stage never became ready to start");
                        t.stop();
                    }
                },
                self.get());
        },
        0);
}
