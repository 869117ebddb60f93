/*
 * Drives the challenge mode's main screen, which serves as the lobby and as the HUD of a run.
 * Preloading queues the assets of the chosen stage or of the arena; onLoaded then registers the
 * listeners, lays out the lobby and enters the stage. From there the run reports through events,
 * and showBtns and hideBtns switch between the two layouts. The selected stage is held in
 * curSelectStageId and mirrored into mgrChallengeGame, which the preload reads. Sweeps and free
 * energy are paid from the video's success event, not from the click. Dispose takes down the
 * listeners, the timers and the scenes.
 */
#include "meta/challenge/PanelChallengeMain.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Package.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/ObjExtentions.h"
#include "framework/core/TaskManager.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "framework/services/mgrSdk.h"
#include "meta/challenge/ChallengeCounters.h"
#include "meta/challenge/CustomItemStageRoleLevel.h"
#include "meta/challenge/PanelChallengeBless.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/ChallengeGates.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/LevelTrack.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/CustomItemPowerEasterEgg.h"
#include "modes/easteregg/GamePlayerParentChallengeEasterEgg.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/shared/LobbyButtons.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "ui/base/ExportNode.h"
#include "ui/common/PanelMain.h"
#include "ui/common/PanelSetting.h"
#include "ui/common/mgrAlert.h"

namespace {

// Widgets are null when they were not bound, so visibility changes go through this check instead
// of repeating it at each call.
void setShown(engine::ui::Node* n, bool v) {
    if (n) n->setVisible(v);
}

void logClick(const char* name) { engine::Log::info(std::string("---> ") + name); }

// A lobby button's opener, or its log line while its screen is not there.
void openOr(const std::function<void()>& open, const char* screen) {
    if (open)
        open();
    else
        engine::Log::info(std::string("PanelChallengeMain: ") + screen + " is not available");
}

// The balance of item "5", which starts and sweeps are paid with. Without the item store it reads
// as 0.
int energy() { return mItem::Inst ? mItem::Inst->getItemAmount("5") : 0; }

}  // namespace

PanelChallengeMain::PanelChallengeMain() {
    bShowMask = false;
    // Lists 1 to 9: the challenge props, in their walk order.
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

// The fog switch belongs to the renderer's shared settings, not to this panel, so both layouts set
// it explicitly: off in the lobby, on in a run.
void PanelChallengeMain::setFog(bool on) { engine::RenderSettings::instance().fog = on; }

// Empties the openers that other screens plug in. Afterwards their buttons just write a log line,
// the sign button is hidden at its next refresh, and the bless button falls back to opening
// PanelChallengeBless itself.
void PanelChallengeMain::resetHooks() {
    openBag = openShop = openSign = openStageReward = openDailyChallenge = openBless = openDebugMenu =
        nullptr;
    signEnabled = signRedPoint = nullptr;
}

void PanelChallengeMain::getExportNodeNames() {
    using P = PanelChallengeMain;
    // A widget added to the class needs its own entry here. A button's entry also names the member
    // that handles its click, so the field and the handler are bound together.
    bindExports(
        *this, *this, "CC_",
        {exportField(&P::nodeBg, "nodeBg"),
         exportButton(&P::LLT_buttonSetting, "LLT_buttonSetting", &P::on_click_LLT_buttonSetting),
         exportButton(&P::LLT_buttonVedIdovDebug, "LLT_buttonVedIdovDebug",
                      &P::on_click_LLT_buttonVedIdovDebug),
         exportField(&P::comBoss, "comBoss"),
         exportField(&P::graphBoss, "graphBoss"),
         exportField(&P::graphBossEff, "graphBossEff"),
         exportButton(&P::buttonStartGame, "buttonStartGame", &P::on_click_buttonStartGame),
         exportButton(&P::buttonStartGameVedIdov, "buttonStartGameVedIdov",
                      &P::on_click_buttonStartGameVedIdov),
         exportButton(&P::buttonSaoDangAd, "buttonSaoDangAd", &P::on_click_buttonSaoDangAd),
         exportField(&P::comItemCoin, "comItemCoin"),
         exportField(&P::comItemCoinShow, "comItemCoinShow"),
         exportField(&P::comItemEnergy, "comItemEnergy"),
         exportField(&P::comItemPower, "comItemPower"),
         exportField(&P::comStage, "comStage"),
         exportField(&P::labelStage, "labelStage"),
         exportField(&P::comItemRoleInfo, "comItemRoleInfo"),
         exportButton(&P::buttonStageNext, "buttonStageNext", &P::on_click_buttonStageNext),
         exportButton(&P::buttonStagePre, "buttonStagePre", &P::on_click_buttonStagePre),
         exportButton(&P::buttonPause, "buttonPause", &P::on_click_buttonPause),
         exportButton(&P::buttonBless, "buttonBless", &P::on_click_buttonBless),
         exportButton(&P::buttonSign, "buttonSign", &P::on_click_buttonSign),
         exportButton(&P::buttonStageReward, "buttonStageReward", &P::on_click_buttonStageReward),
         exportButton(&P::buttonVedIdovSelectGun, "buttonVedIdovSelectGun",
                      &P::on_click_buttonVedIdovSelectGun),
         exportButton(&P::buttonEnergyInfinite, "buttonEnergyInfinite", &P::on_click_buttonEnergyInfinite),
         exportButton(&P::buttonAddDesk, "buttonAddDesk", &P::on_click_buttonAddDesk),
         exportButton(&P::buttonBackMain, "buttonBackMain", &P::on_click_buttonBackMain),
         exportButton(&P::buttonShare, "buttonShare", &P::on_click_buttonShare),
         exportButton(&P::buttonPrivacy, "buttonPrivacy", &P::on_click_buttonPrivacy),
         exportButton(&P::buttonPrivacy2, "buttonPrivacy2", &P::on_click_buttonPrivacy2),
         exportButton(&P::buttonMoreWonderful, "buttonMoreWonderful", &P::on_click_buttonMoreWonderful),
         exportButton(&P::buttonDailyChallenge, "buttonDailyChallenge", &P::on_click_buttonDailyChallenge),
         exportButton(&P::buttonRank, "buttonRank", &P::on_click_buttonRank),
         exportField(&P::comSmallStageInfo, "comSmallStageInfo"),
         exportField(&P::labelSmallStage, "labelSmallStage"),
         exportField(&P::comSmallStageProgress, "comSmallStageProgress"),
         exportField(&P::labelCurSmallStagePro, "labelCurSmallStagePro"),
         exportField(&P::comProgressRoleLevel, "comProgressRoleLevel"),
         exportField(&P::comProgressRoleLevelVedIdov, "comProgressRoleLevelVedIdov"),
         exportField(&P::comBtmBtns, "comBtmBtns"),
         exportButton(&P::buttonMainEquip, "buttonMainEquip", &P::on_click_buttonMainEquip),
         exportButton(&P::buttonMainStage, "buttonMainStage", &P::on_click_buttonMainStage),
         exportButton(&P::buttonMainShop, "buttonMainShop", &P::on_click_buttonMainShop),
         exportField(&P::comStagePrizeBox, "comStagePrizeBox"),
         exportField(&P::progressBarVedIdovBossHp, "progressBarVedIdovBossHp"),
         exportField(&P::groupLeftBtns1, "groupLeftBtns1")});
}

void PanelChallengeMain::onAddPreLoadRes(TaskManager& task) {
    // A package already loaded is not queued again. The name is used for both folder and file, so
    // "main" becomes Assets/Game/fgui/main/main.
    for (const char* pkg : {"challengeReward", "challengeEquipIcon", "main"})
        if (!engine::ui::Package::getByName(pkg))
            task.addFguiPackage(std::string("Assets/Game/fgui/") + pkg + "/" + pkg);
    // The arena's hero carrier and trap ball are parts of the arena template, the challenge carrier a
    // part of each stage template: none has a template of its own to load.
    if (mgrChallengeGame::bChallengeVedIdov) {
        if (const auto* row = db::get_challenge_mao_shan_stage_db(mgrChallengeVedIdovGame::STAGE_ID))
            task.addPrefab(row->prefab);
        // The arena needs nothing beyond its own template, so the stage choice below is skipped,
        // and with it the enterChallengeGame wait.
        return;
    }
    ChallengeStageChoice c = chooseStage(mgrChallengeGame::curStageId);
    // With no stage row there is nothing to queue, and the wait is not raised either.
    if (!c.row) return;
    // Set from the row about to be loaded, so a flag left over from an earlier stage does not
    // carry on into this one.
    mgrChallengeGame::setBonusStage(c.row->bEasterEgg);
    if (c.row->bEasterEgg) {
        task.addPrefab(GamePlayerParentChallengeEasterEgg::kTemplate);
    } else {
        // What the hero and the enemies load as a run starts: the carrier's start resets the run to the
        // volley weapon 1 at level 0 and role level 0 on the right way.
        if (const auto* bullet = db::get_challenge_bullet_level_db("1", 0)) task.addPrefab(bullet->prefab);
        for (const std::string& figure : GameObstacleHitChallenge::figureTemplates()) task.addPrefab(figure);
        if (const auto* role = LevelTrack::roleRow(db::get_challenge_role_level_up_db_map(), 0))
            task.addPrefab(role->challengePrefab);
    }
    if (!c.prefab.empty()) task.addPrefab(c.prefab);
    // The name has to match the one onLoaded hides, otherwise the wait would stay up over the
    // lobby.
    Director::showWait("enterChallengeGame");
}

void PanelChallengeMain::onWeight() {
    if (groupLeftBtns1) ObjExtentions::WidgetLeftTop(groupLeftBtns1, false, true);
    if (comBtmBtns) ObjExtentions::WidgetLeftBottom(comBtmBtns, true, false);
}

void PanelChallengeMain::onLoaded() {
    Director::hideWait("enterChallengeGame");
    // The context is optional. hasCtx records that one arrived, and fromIdx is consulted only in
    // that case.
    if (const auto* c = std::any_cast<PanelChallengeMainContext>(&context)) {
        ctx = *c;
        hasCtx = true;
    }
    // The stage id is text. Text that is not a number converts to 0, and the lower bound turns
    // that into stage 1, so the selection starts at 1 or above.
    curSelectStageId = std::max(1, std::atoi(mgrChallengeGame::curStageId.c_str()));
    // The run's coins fly in under a dialog opened over the run.
    if (comItemCoinShow) comItemCoinShow->flyUnderDialogs = true;
    // Registered before the first stage is entered, so events sent while it is being set up
    // already reach this panel.
    registerEvents();
    setFog(false);
    refreshBtns();
    refreshEquipBtnRedPoint();
    refreshSignBtn();
    fillAd();
    refreshStageRewardRedPoint();
    registerEnergyTouch();
    // The lobby's first look: the lobby layout, the run's HUD and the arena's widgets hidden. It
    // refreshes the sweep button (reported shown once per opening).
    showBtns();
    setShown(comItemPower, false);
    setShown(LLT_buttonVedIdovDebug, false);
    setShown(buttonStartGameVedIdov, db::rixa_db::b_show_mao_shan == 1);
    // An opening with fromIdx 1 goes straight to the arena, through the same handler as the arena
    // button. Other openings enter the selected stage.
    if (hasCtx && ctx.fromIdx == 1)
        on_click_buttonStartGameVedIdov();
    else
        enterStage(nullptr, 0);
    loadBoss();
    engine::WeakRef<PanelChallengeMain> self(this);
    // Drives itemRefreshHandle for as long as the panel lives. The handle is kept so that Dispose
    // can stop the loop, and the weak reference covers a tick that comes after the panel has gone.
    propTimer_ = Timer::callLoop(
        kPropTick,
        [self] {
            if (PanelChallengeMain* p = self.get()) p->itemRefreshHandle();
        },
        this);
    if (db::rixa_db::b_daren_easter_egg == 1) mgrChallengeEasterEggGame::cleanEnterEasterEggCount();
}

// Connects the run, the item store and the video service to this screen. The handlers capture the
// raw panel pointer, so they must be gone before the panel is; registering them under this as
// owner lets the single RemoveEvent(this) in Dispose clear the whole set.
void PanelChallengeMain::registerEvents() {
    auto on = [this](const char* id, std::function<void(const std::any&)> fn) {
        KVEventDispatcher::RegisterEvent(id, this, std::move(fn));
    };
    // Restart and next both lead back to the lobby through the same handler. The loss dialog sends
    // its run coins along with the restart event, already doubled if the video was watched.
    on(MSG::GAME_RESTART_CHALLENGE, [this](const std::any& d) { onBackToLobby(d); });
    on(MSG::GAME_OVER_CHALLENGE, [this](const std::any& d) { onGameOver(d); });
    // The level-up reward is offered first, if a screen for it has been plugged in, and then the
    // small-stage display is brought up to date.
    on(MSG::GAME_PASS_SMALL_STAGE_CHALLENGE, [this](const std::any&) {
        if (mgrChallengeGame::openLevelUpReward) mgrChallengeGame::openLevelUpReward(nullptr);
        refreshSmallStageInfo();
    });
    on(MSG::GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE, [this](const std::any& d) { onRoleLevelPoint(d); });
    on(MSG::GAME_STAGE_COIN_CHANGE_CHALLENGE, [this](const std::any& d) { onStageCoin(d); });
    on(MSG::GAME_NEXT_CHALLENGE, [this](const std::any& d) { onBackToLobby(d); });
    on(BASE_MSG::MSG_STAGE_GOT_EQUIP_SUC_CHALLENGE, [this](const std::any& d) { onStageGotEquip(d); });
    on(BASE_MSG::ITEM_CHANGE, [this](const std::any&) { refreshEquipBtnRedPoint(); });
    on(BASE_MSG::MSG_ADD_EQUIP_SUC_CHALLENGE, [this](const std::any& d) { onAddEquip(d); });
    on(BASE_MSG::MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE, [this](const std::any&) { refreshEquipBtnRedPoint(); });
    on(BASE_MSG::MSG_EQUIP_TO_ROLE_SUC_CHALLENGE, [this](const std::any&) { refreshEquipBtnRedPoint(); });
    on(BASE_MSG::ADV_SHOW_SUC, [this](const std::any& d) { onAdvShowSuc(d); });
    on(BASE_MSG::ADV_SHOW_FAIL, [this](const std::any& d) { onAdvShowFail(d); });
    on(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE, [this](const std::any&) { adaptSkyData(6); });
    on(BASE_MSG::MSG_RIGHT_WAY_START_CHALLENGE, [](const std::any&) {});
    on(BASE_MSG::MSG_STAGE_REWARD_STATE_CHANGE_CHALLENGE,
       [this](const std::any&) { refreshStageRewardRedPoint(); });
    on(BASE_MSG::MSG_ENTER_EASTER_EGG_STAGE_CHALLENGE,
       [this](const std::any& d) { onEnterEasterEggStage(eventValue<int>(d, 0)); });
    on(BASE_MSG::MSG_LOAD_EASTER_EGG_STAGE_CHALLENGE,
       [this](const std::any& d) { onLoadEasterEggStage(eventValue<int>(d, 0)); });
    on(BASE_MSG::MSG_EASTER_EGG_GAME_OVER, [this](const std::any& d) { onEasterEggGameOver(d); });
    on(BASE_MSG::GAME_BULLET_POWER_CHANGE_EASTER_EGG_CHALLENGE,
       [this](const std::any& d) { onEasterEggPower(d); });
    on(BASE_MSG::MSG_SMALL_STAGE_LENGTH_CHANGE_CHALLENGE,
       [this](const std::any&) { refreshSmallStageInfo(); });
    // These two events bracket the loading of a run node: the prop refresh is reset with true when
    // loading starts and with false once it is complete.
    on(BASE_MSG::MSG_START_LOAD_RUN_NODE_CHALLENGE, [this](const std::any&) { itemRefreshReset(true); });
    on(BASE_MSG::MSG_LOAD_RUN_NODE_COMPLETE_CHALLENGE, [this](const std::any&) { itemRefreshReset(false); });
    on(BASE_MSG::MSG_SIGN_STATE_CHANGE_CHALLENGE, [this](const std::any&) { refreshSignBtn(); });
    // The bar starts full at 100 whatever the boss's strength, so it shows a percentage and not
    // hit points. The number sent with the event is kept as the starting hit points, or 0 if the
    // event carries none.
    on(BASE_MSG::MSG_MAO_SHAN_GEN_BOSS_CHALLENGE, [this](const std::any& d) {
        setShown(progressBarVedIdovBossHp, true);
        if (progressBarVedIdovBossHp) progressBarVedIdovBossHp->setValue(100);
        vedIdovBossInitHp = eventValue<int>(d, 0);
    });
    on(BASE_MSG::MSG_MAO_SHAN_BOSS_HP_CHANGE_CHALLENGE,
       [this](const std::any& d) { onVedIdovBossHp(eventValue<int>(d, 0)); });
    on(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE,
       [this](const std::any& d) { onAddVedIdovWeapon(eventValue<bool>(d, false)); });
    on(BASE_MSG::GAME_MAO_SHAN_REMOVE_WEAPON_CHALLENGE, [this](const std::any&) { onRemoveVedIdovWeapon(); });
    on(BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE, [this](const std::any&) { onSelectedVedIdovWay(); });
    on(BASE_MSG::MSG_DEBUG_CHALLENGE_STAGE, [this](const std::any& d) { onDebugStage(d); });
}

// ---- the two layouts

void PanelChallengeMain::showBtns() {
    // Lobby layout, the counterpart of hideBtns. A widget added to one of the two lists normally
    // needs an entry in the other, or it will stay visible in the wrong layout.
    setFog(false);
    for (engine::ui::Node* n :
         {nodeBg, comBoss, groupLeftBtns1, static_cast<engine::ui::Node*>(LLT_buttonSetting),
          static_cast<engine::ui::Node*>(buttonStageNext), static_cast<engine::ui::Node*>(buttonStagePre),
          static_cast<engine::ui::Node*>(comItemRoleInfo), static_cast<engine::ui::Node*>(comItemEnergy),
          static_cast<engine::ui::Node*>(comItemCoin), comStage, comBtmBtns,
          static_cast<engine::ui::Node*>(buttonStageReward), static_cast<engine::ui::Node*>(buttonBless)})
        setShown(n, true);
    if (comItemCoinShow) {
        comItemCoinShow->setVisible(false);
        // Zeroed while it is hidden, so the next run's HUD does not open with the coins of the
        // last one.
        comItemCoinShow->setAmount(0);
    }
    // The sign and sweep buttons are not in the list above because they are not shown
    // unconditionally: their own refreshes decide.
    refreshSignBtn();
    refreshSaoDangBtn();
    for (engine::ui::Node* n :
         {comSmallStageInfo, comSmallStageProgress, static_cast<engine::ui::Node*>(comProgressRoleLevel),
          static_cast<engine::ui::Node*>(buttonPause)})
        setShown(n, false);
    if (comStagePrizeBox) {
        comStagePrizeBox->setVisible(false);
        comStagePrizeBox->refreshShowNum();
    }
    // The arena's widgets are put away here but not brought back by hideBtns. The boss bar, for
    // one, appears when the boss is generated.
    setShown(progressBarVedIdovBossHp, false);
    setShown(buttonVedIdovSelectGun, false);
    setShown(comProgressRoleLevelVedIdov, false);
}

// Run layout: hides the lobby and shows the HUD. The sign and sweep buttons are hidden outright
// here, whatever their refreshes decided, and showBtns works them out again on the way back.
void PanelChallengeMain::hideBtns() {
    setFog(true);
    for (engine::ui::Node* n :
         {nodeBg, comBoss, groupLeftBtns1, static_cast<engine::ui::Node*>(LLT_buttonSetting),
          static_cast<engine::ui::Node*>(buttonStageNext), static_cast<engine::ui::Node*>(buttonStagePre),
          static_cast<engine::ui::Node*>(comItemRoleInfo), static_cast<engine::ui::Node*>(comItemEnergy),
          static_cast<engine::ui::Node*>(comItemCoin), comStage, comBtmBtns,
          static_cast<engine::ui::Node*>(buttonStageReward), static_cast<engine::ui::Node*>(buttonBless),
          static_cast<engine::ui::Node*>(buttonSign), static_cast<engine::ui::Node*>(buttonSaoDangAd)})
        setShown(n, false);
    for (engine::ui::Node* n :
         {static_cast<engine::ui::Node*>(comItemCoinShow), comSmallStageInfo, comSmallStageProgress,
          static_cast<engine::ui::Node*>(comProgressRoleLevel), static_cast<engine::ui::Node*>(buttonPause)})
        setShown(n, true);
    if (comStagePrizeBox) {
        comStagePrizeBox->setVisible(true);
        comStagePrizeBox->refreshShowNum();
    }
}

// ---- refreshes

void PanelChallengeMain::refreshBtns() {
    using db::rixa_db;
    // The last argument decides on the energy offer: it is made while energy is still limited and
    // its video is available.
    LobbyButtons::refresh(
        {buttonEnergyInfinite, buttonAddDesk, buttonShare, buttonPrivacy, buttonPrivacy2,
         buttonMoreWonderful},
        !mgrChallengeGame::bEnergyInfinite && mgrAdv::checkActive("infinite_energy_challenge"));
    setShown(buttonDailyChallenge, rixa_db::b_show_daily_challenge == 1);
    setShown(buttonRank, rixa_db::isSupportHeadlineImRank);
}

// The bag's red point lights when an equipped piece can be upgraded, when pieces can be merged, or
// when an empty slot has a piece to fill it. One of the three is enough.
void PanelChallengeMain::refreshEquipBtnRedPoint() {
    if (!buttonMainEquip) return;
    bool red = mgrEquip::isCanUpgradEquipped() || mgrEquip::isCanMergeEquip() ||
               mgrEquip::isEmptyEquipTypeCanBeEquipped();
    setShown(buttonMainEquip->getChild("redPoint"), red);
}

// Reacts to a new piece, named in the event by its unique number; 12 is looked up under the key
// "12". If no piece of its type is worn, the red point can be lit at once, since the new piece
// fills an empty slot. If that slot is taken, or the piece or its row is not found, the full check
// decides.
void PanelChallengeMain::onAddEquip(const std::any& data) {
    int onlyId = eventValue<int>(data, 0);
    const EquipLevelPtr* piece = mgrEquip::getEquipLevelDict().find(std::to_string(onlyId));
    const auto* row = piece && *piece ? db::get_challenge_equip_db((*piece)->equipId) : nullptr;
    if (!row) {
        refreshEquipBtnRedPoint();
        return;
    }
    if (mgrEquip::getEquippedByTypeId(row->equipType))
        refreshEquipBtnRedPoint();
    else if (buttonMainEquip)
        setShown(buttonMainEquip->getChild("redPoint"), true);
}

// Without a signEnabled hook the button stays hidden. The red point is asked for only while the
// button is shown, and a missing signRedPoint counts as no red point.
void PanelChallengeMain::refreshSignBtn() {
    bool enabled = signEnabled && signEnabled();
    setShown(buttonSign, enabled);
    if (enabled && buttonSign) setShown(buttonSign->getChild("redPoint"), signRedPoint && signRedPoint());
}

void PanelChallengeMain::refreshStageRewardRedPoint() {
    if (buttonStageReward)
        setShown(buttonStageReward->getChild("redPoint"), mgrChallengeGame::canReceiveStageReward());
}

void PanelChallengeMain::fillAd() {
    if (comItemEnergy)
        comItemEnergy->setAdIconShow(!mgrChallengeGame::bEnergyInfinite && mgrAdv::checkActive(advIdEnergy));
}

// A sweep needs an available video, at least one sweep item "20", and a selected stage below
// curShowStageId. With curShowStageId at 5, stages 1 to 4 can be swept and stage 5 cannot.
void PanelChallengeMain::refreshSaoDangBtn() {
    if (!buttonSaoDangAd) return;
    int n = mItem::Inst ? mItem::Inst->getItemAmount("20") : 0;
    bool visible = mgrAdv::checkActive(advIdSaoDangStage) && n > 0 &&
                   curSelectStageId < mgrChallengeGame::curShowStageId;
    buttonSaoDangAd->setVisible(visible);
    if (auto* label = dynamic_cast<engine::ui::Text*>(buttonSaoDangAd->getChild("labelAmount")))
        label->setText("剩余扫荡次数：" + std::to_string(n));
    // Reported at each refresh that finds the button visible, so extra calls to this method add to
    // the count.
    if (visible) mgrAdv::statisVideoShow(advIdSaoDangStage);
}

void PanelChallengeMain::registerEnergyTouch() {
    LobbyButtons::registerEnergyTouch(comItemEnergy,
                                      {advIdEnergy, [] { return mgrChallengeGame::bEnergyInfinite; },
                                       "是否看视频免费获得16点体力？", false});
}

// ---- stage choice

void PanelChallengeMain::doSeclectStage(bool bNext) {
    // Works on a copy, so a refused step leaves the selection alone. The range is 1 to
    // curShowStageId: with curShowStageId at 5, going on from 5 would give 6 and brings up the
    // hint instead, as does going back from 1, which would give 0.
    int c = curSelectStageId;
    bool changed = false;
    if (bNext) {
        if (c + 1 > mgrChallengeGame::curShowStageId)
            mgrAlert::alertText("通关第" + std::to_string(mgrChallengeGame::curShowStageId) +
                                "关后才可解锁下一关");
        else {
            c += 1;
            changed = true;
        }
    } else {
        if (c - 1 <= 0)
            mgrAlert::alertText("当前已经是第1关了~");
        else {
            c -= 1;
            changed = true;
        }
    }
    // The new id is stored in both places before the boss and the stage are loaded, so neither
    // loads against the old selection.
    if (changed) {
        curSelectStageId = c;
        mgrChallengeGame::setStageId(std::to_string(c));
        loadBoss();
        enterStage(nullptr, 0);
    }
    // Whether a sweep is possible depends on the selected stage, so the button is worked out again
    // after a step.
    refreshSaoDangBtn();
}

// ---- sweep

void PanelChallengeMain::doSaoDang() {
    GameStatistics::statisCommonEvent("67006", "0", "0");
    // With unlimited energy the balance is neither checked nor reduced.
    bool takeEnergy = !mgrChallengeGame::bEnergyInfinite;
    if (takeEnergy && energy() < kStartCost) {
        mgrAlert::alertText("体力不足" + std::to_string(kStartCost) + "点");
        // The energy offer follows the hint only if its video is available and a screen for it is
        // plugged in. Either way the sweep ends here, before a video is requested.
        if (mgrAdv::checkActive("infinite_energy_challenge") && !mgrChallengeGame::bEnergyInfinite &&
            mgrChallengeGame::openEnergyOffer)
            mgrChallengeGame::openEnergyOffer([] {});
        return;
    }
    // The energy is taken once the request is accepted: a refused one costs nothing.
    if (!mgrAdv::dispatchAdv(advIdSaoDangStage, std::to_string(curSelectStageId))) return;
    if (takeEnergy && mItem::Inst) {
        mItem::Inst->subItem("5", kStartCost, -1);
        if (buttonSaoDangAd)
            mgrAlert::alertItemTipIcon("5", -kStartCost, ObjExtentions::GetGlobalPosition(buttonSaoDangAd));
    }
}

// Pays a finished sweep: one coin entry drawn from the stage's coin range and a number of pieces
// drawn from its piece range. The pass is used up here, after the video, while the energy was
// already taken in doSaoDang.
void PanelChallengeMain::onSaoDangReward(const std::string& stageId) {
    const auto* row = db::get_challenge_stage_db(stageId);
    // A reply naming no stage grants nothing.
    if (!row) {
        engine::Log::error("PanelChallengeMain: the sweep's reply names no stage: " + stageId);
        return;
    }
    // The upper bound is exclusive: {10, 20} gives 10 to 19. A range without room, such as {5, 5},
    // gives its first number, a single number gives itself, and an empty range gives 0.
    auto draw = [](const std::vector<int>& range) {
        if (range.size() < 2 || range[1] - 1 < range[0]) return range.empty() ? 0 : range[0];
        return Tools::random(range[0], range[1] - 1);
    };
    std::vector<challengeGotItem> list;
    // The fields are id, type and amount; type 1 marks coins and type 2, used below, a piece.
    list.push_back({4, 1, draw(row->saoDangCoinArr)});
    std::vector<int> pins = mgrEquip::getPinLevelEquip(1);
    int k = draw(row->saoDangEquipArr);
    // The draws are independent, so the same piece can come up more than once. An empty pool gives
    // no pieces and also keeps the random range from ending at -1.
    for (int i = 0; i < k && !pins.empty(); ++i)
        list.push_back(
            {pins[static_cast<size_t>(Tools::random(0, static_cast<int>(pins.size()) - 1))], 2, 1});
    // The sweep is counted and its reward granted in one frame: no save holds one without the other.
    if (mItem::Inst) mItem::Inst->subItem("20", 1, -1);
    PanelChallengeGotItem::openGranted(std::move(list), true);
    // One pass fewer may leave none, in which case the button has to disappear.
    refreshSaoDangBtn();
}

// Success of a video is announced to all listeners, including those of dialogs open over this
// screen, so the name decides what is paid. Names that match none of the three are left to their
// own screens.
void PanelChallengeMain::onAdvShowSuc(const std::any& data) {
    const AdvUserData* u = eventData<AdvUserData>(data);
    if (!u) return;
    if (u->advName == advIdEnergy) {
        if (mItem::Inst) mItem::Inst->addItem("5", kAdEnergy, 3);
        mgrAlert::alertText("恭喜获得16点体力");
    } else if (u->advName == advIdSaoDangStage) {
        onSaoDangReward(u->param);
    } else if (u->advName == kAdGetGun) {
        onVedIdovGunAd(true);
    }
}

void PanelChallengeMain::onAdvShowFail(const std::any& data) {
    const AdvUserData* u = eventData<AdvUserData>(data);
    // Of the videos handled above, the one for the gun is the only one whose failure is passed on
    // from here.
    if (u && u->advName == kAdGetGun) onVedIdovGunAd(false);
}

// ---- buttons

void PanelChallengeMain::on_click_LLT_buttonSetting() {
    logClick("on_click_LLT_buttonSetting");
    Director::openPanelByWait<PanelSetting>();
    // The debug menu opens in addition to the settings, and only when the remote setting is 1.
    if (db::rixa_db::b_click_setting_show_debug == 1) openOr(openDebugMenu, "DebugMain");
}

void PanelChallengeMain::on_click_buttonStartGame() {
    logClick("on_click_buttonStartGame");
    doStartGame(false);
}

void PanelChallengeMain::on_click_buttonStageNext() {
    logClick("on_click_buttonStageNext");
    doSeclectStage(true);
}

void PanelChallengeMain::on_click_buttonStagePre() {
    logClick("on_click_buttonStagePre");
    doSeclectStage(false);
}

void PanelChallengeMain::on_click_buttonSaoDangAd() {
    logClick("on_click_buttonSaoDangAd");
    doSaoDang();
}

void PanelChallengeMain::on_click_buttonEnergyInfinite() {
    logClick("on_click_buttonEnergyInfinite");
    GameStatistics::statisCommonEvent("70000", "0", "0");
    if (mgrChallengeGame::openEnergyOffer) mgrChallengeGame::openEnergyOffer([] {});
}

void PanelChallengeMain::on_click_buttonAddDesk() {
    logClick("on_click_buttonAddDesk");
    mgrSdk::installShortcut("");
}

void PanelChallengeMain::on_click_buttonBackMain() {
    logClick("on_click_buttonBackMain");
    Director::openPanelByWait<PanelMain>();
    close();
}

void PanelChallengeMain::on_click_buttonShare() {
    logClick("on_click_buttonShare");
    GameStatistics::statisCommonEvent("72000", "0", "0");
    mgrSdk::share("none");
}

void PanelChallengeMain::on_click_buttonPrivacy() {
    logClick("on_click_buttonPrivacy");
    mgrSdk::openAdvancedSetting();
}

void PanelChallengeMain::on_click_buttonPrivacy2() {
    logClick("on_click_buttonPrivacy2");
    mgrSdk::openAdvancedSetting();
}

void PanelChallengeMain::on_click_buttonMoreWonderful() {
    logClick("on_click_buttonMoreWonderful");
    mgrSdk::openMoreWonderful();
}

void PanelChallengeMain::on_click_buttonDailyChallenge() {
    logClick("on_click_buttonDailyChallenge");
    openOr(openDailyChallenge, "PanelChallengeDailyChallenge");
}

void PanelChallengeMain::on_click_buttonRank() {
    logClick("on_click_buttonRank");
    // The button is already hidden without ranking support, yet the handler checks again, so the
    // platform is not asked for a ranking it does not offer.
    if (db::rixa_db::isSupportHeadlineImRank)
        mgrSdk::getHeadlineIMRankData("month", "", "zido积分排行榜", "default", 0, "none");
}

void PanelChallengeMain::on_click_buttonBless() {
    logClick("on_click_buttonBless");
    GameStatistics::statisCommonEvent("67012", "0", "0");
    // A plugged-in opener takes precedence. Unlike the buttons that go through openOr, this one
    // has a screen of its own to fall back on and does not end in a log line.
    if (openBless)
        openBless();
    else
        Director::openPanelByWait<PanelChallengeBless>();
}

void PanelChallengeMain::on_click_buttonSign() {
    logClick("on_click_buttonSign");
    GameStatistics::statisCommonEvent("67011", "0", "0");
    openOr(openSign, "PanelChallengeSign");
}

void PanelChallengeMain::on_click_buttonStageReward() {
    logClick("on_click_buttonStageReward");
    GameStatistics::statisCommonEvent("67004", "0", "0");
    openOr(openStageReward, "PanelChallengeStageReward");
}

void PanelChallengeMain::on_click_buttonMainEquip() {
    logClick("on_click_buttonMainEquip");
    openOr(openBag, "PanelChallengeBag");
}

void PanelChallengeMain::on_click_buttonMainStage() { logClick("on_click_buttonMainStage"); }

void PanelChallengeMain::on_click_buttonMainShop() {
    logClick("on_click_buttonMainShop");
    openOr(openShop, "PanelChallengeShop");
}

// Undoes what opening and playing set up. The listeners hold the raw panel pointer and have to be
// removed here, and the prop loop is stopped before the scenes are destroyed, so no tick works on
// a scene being taken down. Both kinds of scene are cleared, since the panel can host a stage as
// well as the arena.
void PanelChallengeMain::Dispose() {
    PanelBase::Dispose();
    removeAllEffects();
    KVEventDispatcher::RemoveEvent(this);
    // Null if the panel is disposed before onLoaded has started the loop.
    if (propTimer_) propTimer_->stop();
    stopVedIdovCountDown();
    destroyRunScene();
    destroyVedIdovScene();
}
