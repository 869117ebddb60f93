/*
 * Pays out a won stage: the run's coins plus the stage's pass reward, taken as they are on closing
 * or multiplied after an advertisement. onLoaded reads the coins from the context, fills the
 * labels, and sets up the advertisement listener and a frame hook that keeps the multiplied sum
 * current while the needle swings. The close button and the listener both lead to doEnd, which
 * sends GAME_NEXT directly or hands that step to PanelEnergyInfinite. The ad button pays nothing
 * itself; it stops the needle and leaves the payment to ADV_SHOW_SUC.
 */
#include "modes/normal/PanelGetGold.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"
#include "engine/ui/Transition.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "framework/services/mgrSdk.h"
#include "modes/normal/CustomItemCoin.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/PanelEnergyInfinite.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/ResultButtons.h"
#include "ui/base/ExportNode.h"
#include "ui/common/ShareButton.h"

PanelGetGold::PanelGetGold() { bOpenAndCloseAnim = true; }

void PanelGetGold::getExportNodeNames() {
    bindExports(
        *this, *this, "CC_",
        {exportField(&PanelGetGold::nodeWheelHand, "nodeWheelHand"),
         exportField(&PanelGetGold::comItemCoin, "comItemCoin"),
         exportButton(&PanelGetGold::buttonClose, "buttonClose", &PanelGetGold::on_click_buttonClose),
         exportButton(&PanelGetGold::buttonAd, "buttonAd", &PanelGetGold::on_click_buttonAd),
         exportButton(&PanelGetGold::buttonShare, "buttonShare", &PanelGetGold::on_click_buttonShare),
         exportField(&PanelGetGold::labelEnemyName, "labelEnemyName"),
         exportField(&PanelGetGold::labelBtnGot, "labelBtnGot"),
         exportField(&PanelGetGold::labelStageCoin, "labelStageCoin"),
         exportField(&PanelGetGold::labelClose, "labelClose"), exportField(&PanelGetGold::labelAd, "labelAd"),
         exportField(&PanelGetGold::groupInfo, "groupInfo"),
         exportField(&PanelGetGold::groupWheel, "groupWheel"), exportField(&PanelGetGold::groupAd, "groupAd"),
         exportField(&PanelGetGold::groupBtns, "groupBtns")});
}

// Slots count from 1: callers subtract 1 to index scaleArr, so a value outside 1 to 7 would read
// beyond the table. A missing hand counts as rotation 0.
int PanelGetGold::getWheelHandleIdx() const {
    return ResultButtons::slotForRotation(nodeWheelHand ? nodeWheelHand->rotation() : 0);
}

int PanelGetGold::getCurRewardCount() const {
    // The row of the stage that was won, also when the next one is a loop stage.
    auto* row = mgrGame::playedStageRow();
    // Without a row there is no pass reward, and the panel pays on the coins alone.
    return row ? row->passRewardCount : 0;
}

// With 30 coins and a pass reward of 50 this is 80: closing pays 80, while slot 4 (scaleArr[3] =
// 4) pays 320.
int PanelGetGold::rewardBase() const { return coins + getCurRewardCount(); }

void PanelGetGold::onLoaded() {
    coins = eventValue<int>(context, 0);
    if (groupBtns) _oriBtnsPosY = groupBtns->y();
    // The callbacks given to place() hold a weak reference, so a call after the panel is gone
    // finds null; the first one then answers true, as it does once the ad button was clicked.
    engine::WeakRef<PanelGetGold> self(this);
    bannerTimer_ = ResultButtons::place(
        this, groupBtns, _oriBtnsPosY,
        {"banner_PanelGetGold", db::rixa_db::b_get_gold_dialog_btn_btm, &db::rixa_db::get_gold_dialog,
         &mgrGame::fGetGoldBtnRecoverTime},
        [self] { return !self.get() || self.get()->bVideoAded; },
        [self] {
            if (auto* p = self.get()) p->showedBanner = true;
        });
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        // The slot is read when the event arrives, not at the click, so it matches the label
        // because on_click_buttonAd has paused the swing.
        if (u && u->advName == advId) doEnd(scaleArr[getWheelHandleIdx() - 1]);
    });
    if (auto* row = mgrGame::playedStageRow()) {
        auto* name = db::get_end_name_db(row->enemyNameId);
        if (labelEnemyName && name) labelEnemyName->setText(name->name);
    }
    if (labelStageCoin) labelStageCoin->setText(std::to_string(coins));
    if (comItemCoin) comItemCoin->setAmount(NormalRun::itemAmount("2"));
    if (labelBtnGot) labelBtnGot->setText(std::to_string(getCurRewardCount()));
    // This is the sum doEnd(1) pays, whereas labelBtnGot shows the pass reward by itself.
    if (labelClose) labelClose->setText(std::to_string(rewardBase()));
    fillAd();
    if (buttonShare) {
        buttonShare->setVisible(ShareButton::shows(0));
        ShareButton::hideWhenShared(this, buttonShare);
    }
    frameHook_ = engine::ui::Root::instance().addFrameHook(this, [this] { everyFrame(); });
}

void PanelGetGold::everyFrame() {
    if (!isLoaded() || !visible() || !labelAd) return;
    // Same product as in doEnd, so the label shows what the needle would pay at this moment.
    labelAd->setText(std::to_string(scaleArr[getWheelHandleIdx() - 1] * rewardBase()));
}

// Decides the layout once, at loading: with no advertisement available the wheel and ad groups
// hide and the info group moves to y 360.
void PanelGetGold::fillAd() {
    bool ad = mgrAdv::checkActive(advId, false);
    if (groupWheel) groupWheel->setVisible(ad);
    if (groupAd) groupAd->setVisible(ad);
    if (ad)
        mgrAdv::statisVideoShow(advId);
    else if (groupInfo)
        groupInfo->setY(360);
}

void PanelGetGold::doEnd(int scale) {
    // Pays once, whichever way the panel ends.
    if (bEnded) return;
    bEnded = true;
    int count = scale * rewardBase();
    // Captures the count by value, because PanelEnergyInfinite may run this after the panel has
    // closed.
    auto next = [count] { KVEventDispatcher::DispatchEventImm(MSG::GAME_NEXT, count); };
    if (db::rixa_db::b_alert_energy_infinite != 1 || mgrGame::bEnergyInfinite)
        next();
    else
        Director::openPanelByWait<PanelEnergyInfinite>(PanelEnergyInfiniteContext{0, next});
    close();
}

void PanelGetGold::on_click_buttonClose() {
    GameStatistics::statisCommonEvent("68000", "0", "0");
    doEnd(1);
}

void PanelGetGold::on_click_buttonAd() {
    // Holds the needle where the player stopped it; were it still swinging, the payment could use
    // another slot than the one clicked on.
    if (engine::ui::Transition* t = wheelTransition()) t->setPaused(true);
    bVideoAded = true;
    mgrAdv::dispatchAdv(advId);
}

engine::ui::Transition* PanelGetGold::wheelTransition() const {
    // The swing is looked up in resNode first, then on the panel itself; the result can still be
    // null, so callers test it.
    if (resNode)
        if (auto* t = resNode->getTransition("rot")) return t;
    return getTransition("rot");
}

void PanelGetGold::on_click_buttonShare() {
    GameStatistics::statisCommonEvent("69000", "0", "0");
    ShareButton::share();
}

void PanelGetGold::Dispose() {
    mgrAdv::closeAdv("banner_PanelGetGold");
    // The listener captured a plain this, so it must be removed before the panel goes away.
    KVEventDispatcher::RemoveEvent(this);
    if (bannerTimer_) bannerTimer_->stop();
    PanelBase::Dispose();
}
