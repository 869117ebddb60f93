// The game screen's HUD and buttons: the counters, the tips, the power and rate upgrades and the
// menu buttons.
#include "modes/normal/PanelGame.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Text.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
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
#include "modes/normal/GameUpgrade.h"
#include "modes/normal/PanelEnergyInfinite.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/GamePlayerAddCoinData.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/LobbyButtons.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"
#include "ui/base/ExportNode.h"
#include "ui/base/ToolsUI.h"
#include "ui/base/UiTween.h"
#include "ui/common/PanelMain.h"
#include "ui/common/PanelSetting.h"
#include "ui/common/mgrAlert.h"
#include "ui/common/mgrGuide.h"

// Swaps the two faces of the screen: true shows the menu around a waiting stage, false shows the
// run's power and stage-coin counters. enterStage asks for the first once its template is in,
// onGameStart for the second.
void PanelGame::changeVisible(bool bShow) {
    for (engine::ui::Node* n : std::initializer_list<engine::ui::Node*>{
             nodeTouchArea, nodeBg, LLT_buttonSetting, groupLeftBtns1, buttonPowerUpgrade, buttonRateUpgrade,
             comItemCoin, comItemEnergy})
        showNode(n, bShow);
    // Two conditions, because the stage may be ready before the two-second delay of onLoaded is
    // over; the timer there shows the prompt itself when it fires.
    showNode(LB_comStartGame, bShow && bShowBegin);
    // The offer is not taken during a run.
    showNode(buttonEnergyInfinite, bShow && energyOfferShows());
    showNode(comItemPower, !bShow);
    showNode(comItemStageCoinProgress, !bShow);
    if (bShow) {
        // The loop above has shown both upgrade buttons without asking whether there is anything
        // to buy. These calls hide a button with no offer left and refresh the prices of the
        // others.
        fillPowerUpgrade();
        fillRateUpgrade();
    }
}

// Slides the tip in from the right, holds it and slides it out to the left: one second each, so it
// is hidden again after three. Without the reference node it rests at x = 0.
void PanelGame::showDifuTip() {
    if (!comDiFuTip) return;
    comDiFuTip->setX(800);
    comDiFuTip->setVisible(true);
    float restX = graphDiFuTipReferPos ? graphDiFuTipReferPos->x() : 0;
    // The sequence may outlast the tip, so the last callback reaches it through a weak reference.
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
    // Either the counter goes straight to the new total, or the gain flies to it from the hit. The
    // hit is a point in the world, so its camera is needed to turn it into a screen position.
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
    // Doubles the widget's size while it moves to the reference node. Nothing here undoes that;
    // enterStage kills the tweens and restores place and scale.
    UiTween::scaleTo(comItemStageCoinProgress, glm::vec2(2, 2), 1.0f);
    if (graphStageCoinProgressReferPos)
        UiTween::xyTo(comItemStageCoinProgress,
                      glm::vec2(graphStageCoinProgressReferPos->x(), graphStageCoinProgressReferPos->y()),
                      1.0f);
}

void PanelGame::onLoopStageTip(const std::any& data) {
    // The text is set before the box is shown, so the previous tip's words do not flash up.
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
    // Refills also happen on coin changes during a run, so bStart is tested here too; otherwise
    // picking up coins would bring the button back over the run.
    buttonPowerUpgrade->setVisible(o.available && !mgrGame::bStart);
    if (!o.available) return;
    if (labelBtnPowerCost) labelBtnPowerCost->setText(std::to_string(o.cost));
    if (labelBtnPowerCur) labelBtnPowerCur->setText(std::to_string(o.cur));
    if (labelBtnPowerNextAdd) labelBtnPowerNextAdd->setText("(+" + std::to_string(o.gain) + ")");
    // The video replaces the price only when coins fall short and an advertisement can show. With
    // a cost of 100, 99 coins give the video face and 100 the coin face; without an advertisement
    // the coin face stays even at 99.
    bool ad = GameUpgrade::coins() < o.cost && mgrAdv::checkActive(advId);
    showNode(groupBtnPowerAd, ad);
    showNode(groupBtnPowerCoin, !ad);
    // Counts a showing on each call that ends on the video face, so needless refills would inflate
    // the statistic.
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
    // Judged apart from the power button, with its own price and advertisement: with 50 coins, a
    // power cost of 40 and a rate cost of 80, only this button offers the video.
    bool ad = GameUpgrade::coins() < o.cost && mgrAdv::checkActive(advIdRate);
    showNode(groupBtnRateAd, ad);
    showNode(groupBtnRateCoin, !ad);
    if (ad) mgrAdv::statisVideoShow(advIdRate);
}

// Shared by three ways in: a paid click, the tutorial and a watched video; the last two pass true
// to skip the cost. When the upgrade is refused, the effect, sound and message are skipped as
// well.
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
    // The event id carries the stage: stage 3 reports "61003". It is sent before any test, so
    // clicks that buy nothing are counted too.
    GameStatistics::statisCommonEvent(std::to_string(stageNumber() + 61000));
    // The tutorial's upgrade is free.
    if (mgrGuide::isGuiding()) {
        doClickUpgradePower(true);
        mgrGuide::sendGuideMsg(kGuideClickPower);
        return;
    }
    // Price and coins are read afresh at the click, by the same test that fillPowerUpgrade uses to
    // pick the button's face.
    GameUpgrade::Offer o = GameUpgrade::powerOffer();
    if (o.available && GameUpgrade::coins() < o.cost && mgrAdv::checkActive(advId)) {
        // The remote switch only decides whether the player is asked first. Either way the upgrade
        // is not given here but in onAdvShowSuc, after the advertisement has been shown.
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
    // Works as the power button does, but the advertisement is sent without a parameter, and
    // onAdvShowSuc does not ask for one.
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
    // The power upgrade wants both the name and the "1" that its button sends along. Names that
    // match none of the three branches are ignored, since this event is not limited to the
    // screen's own advertisements.
    if (u->advName == advId && u->param == "1") {
        doClickUpgradePower(true);
    } else if (u->advName == advIdEnergy) {
        // The 8 is repeated in the message below and in the question asked by registerEnergyTouch;
        // change all three together.
        if (mItem::Inst) mItem::Inst->addItem("3", 8, 3);
        mgrAlert::alertText("恭喜获得8点体力");
    } else if (u->advName == advIdRate) {
        doClickUpgradeRate(true);
    }
}

void PanelGame::registerEnergyTouch() {
    // The unlimited state is passed as a function, so it can be read at the touch and not just
    // once at registration.
    LobbyButtons::registerEnergyTouch(comItemEnergy, {advIdEnergy, [] { return mgrGame::bEnergyInfinite; },
                                                      "是否看视频免费获得8点体力？", true});
}

void PanelGame::fillAd() {
    if (comItemEnergy)
        comItemEnergy->setAdIconShow(!mgrGame::bEnergyInfinite && mgrAdv::checkActive(advIdEnergy));
}

bool PanelGame::energyOfferShows() {
    // The same id as PanelEnergyInfinite::advId, the advertisement that panel is built around; the
    // two must stay equal.
    return !mgrGame::bEnergyInfinite && mgrAdv::checkActive("infinite_energy");
}

void PanelGame::refreshBtns() {
    // The buttons are matched by position, so their order here must follow the fields of the
    // struct that refresh takes.
    LobbyButtons::refresh({buttonEnergyInfinite, buttonAddDesk, buttonShare, buttonPrivacy, buttonPrivacy2,
                           buttonMoreWonderful},
                          !mgrGame::bStart && energyOfferShows());
}

void PanelGame::on_click_LLT_buttonSetting() {
    Director::openPanelByWait<PanelSetting>();
    // The hook may be unset, so it is tested before the call.
    if (db::rixa_db::b_click_setting_show_debug == 1 && ServiceHooks::openDebugMenu)
        ServiceHooks::openDebugMenu();
}

void PanelGame::on_click_buttonEnergyInfinite() {
    GameStatistics::statisCommonEvent("70000", "0", "0");
    Director::openPanelWithSingleton<PanelEnergyInfinite>();
}

// The button is not hidden here; that waits for SDK_INSTALL_SHORTCUT_SUC, so a failed or cancelled
// install leaves it in place.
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

// Also the way out when enterStage refuses a faulty template. The events go first, so nothing the
// scene sends while it is torn down reaches a panel that is leaving; close() comes last because no
// member may be used after it.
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
