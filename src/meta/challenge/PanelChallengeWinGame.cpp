/*
 * Shows a won run and sends its coins onward. onLoaded copies the context, places the buttons and
 * fills in the amounts; then the close button or a finished video multiplies rewardBase and
 * dispatches GAME_NEXT_CHALLENGE. Both routes ask takeResult first, so a late video cannot add a
 * second payout. Bonus stages skip the payout and just close.
 */
#include "meta/challenge/PanelChallengeWinGame.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Root.h"
#include "engine/ui/Text.h"
#include "engine/ui/Transition.h"
#include "framework/core/BASE_MSG.h"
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
#include "meta/challenge/ChallengeCounters.h"
#include "meta/challenge/CustomItemEquipResult.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/ResultButtons.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "ui/base/ExportNode.h"
#include "ui/common/ShareButton.h"

void PanelChallengeWinGame::getExportNodeNames() {
    using P = PanelChallengeWinGame;
    bindExports(*this, *this, "CC_",
                {exportField(&P::comItemCoin, "comItemCoin"),
                 exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose),
                 exportButton(&P::buttonAd, "buttonAd", &P::on_click_buttonAd),
                 exportButton(&P::buttonAdDouble, "buttonAdDouble", &P::on_click_buttonAdDouble),
                 exportButton(&P::buttonShare, "buttonShare", &P::on_click_buttonShare),
                 exportField(&P::labelBtnGot, "labelBtnGot"), exportField(&P::labelStageCoin, "labelStageCoin"),
                 exportField(&P::labelStageCharge, "labelStageCharge"), exportField(&P::labelClose, "labelClose"),
                 exportField(&P::labelAd, "labelAd"), exportField(&P::nodeWheelHand, "nodeWheelHand"),
                 exportField(&P::nodeBtnGotIcon, "nodeBtnGotIcon"),
                 exportField(&P::nodeStageChargeIcon, "nodeStageChargeIcon"),
                 exportField(&P::groupInfo, "groupInfo"), exportField(&P::groupWheel, "groupWheel"),
                 exportField(&P::groupEquip, "groupEquip"), exportField(&P::groupClose, "groupClose"),
                 exportField(&P::groupAd, "groupAd"), exportField(&P::groupBtns, "groupBtns"),
                 exportField(&P::equipList, "equipList")});
}

int PanelChallengeWinGame::getCurRewardCount() const {
    if (ctx.bEasterEggStage) return 0;
    // With curStageId 8 this reads row 7; with 1, max(0, 1) stays on row 1. A missing row adds no
    // reward.
    int s = Tools::safeParseInt(mgrChallengeGame::curStageId, 1);
    const auto* row = db::get_challenge_stage_db(std::to_string(std::max(s - 1, 1)));
    return row ? row->passRewardCount : 0;
}

int PanelChallengeWinGame::getWheelHandleIdx() const {
    // Callers subtract one and index scaleArr with the result, so it has to lie between 1 and 7. A
    // missing needle counts as rotation 0.
    return ResultButtons::slotForRotation(nodeWheelHand ? nodeWheelHand->rotation() : 0);
}

void PanelChallengeWinGame::onLoaded() {
    // Without a context the defaults remain: a regular stage with 0 run coins and no close
    // callback. The panel still opens and can be closed.
    if (const auto* c = eventData<PanelChallengeWinGameContext>(context))
        ctx = *c;
    else
        engine::Log::error("PanelChallengeWinGame: opened without its context");
    // Saved before place receives it, as the group's original height.
    if (groupBtns) _oriBtnsPosY = groupBtns->y();
    // The callbacks given to place may run after the panel is gone, so they hold a weak reference
    // and test it instead of capturing this.
    engine::WeakRef<PanelChallengeWinGame> self(this);
    bannerTimer_ = ResultButtons::place(
        this, groupBtns, _oriBtnsPosY,
        {"banner_PanelChallengeWinGame", db::rixa_db::b_challenge_win_game_dialog_btn_btm,
         &db::rixa_db::challenge_win_game_dialog, &mgrChallengeGame::fGetGoldBtnRecoverTime},
        [self] { return !self.get() || self.get()->bVideoAded; },
        [self] {
            if (auto* p = self.get()) p->showedBanner = true;
        });
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        if (!u) return;
        if (u->advName == advId2) {
            // A bonus stage pays no coins.
            if (!ctx.bEasterEggStage && takeResult()) {
                // Only the doubling video adds piece copies; doEnd sends coins alone.
                addPieceCopies();
                sendNext(2);
            }
            doClose();
        } else if (u->advName == advId && groupWheel && groupWheel->visible()) {
            // Slot 4 reads scaleArr[3], which is 4, so a base of 100 sends 400.
            doEnd(scaleArr[getWheelHandleIdx() - 1]);
        }
    });
    if (buttonShare) ShareButton::hideWhenShared(this, buttonShare);
    if (ctx.bEasterEggStage) {
        for (engine::ui::Node* g : {groupEquip, groupWheel, groupInfo, groupAd})
            if (g) g->setVisible(false);
        // 领取 pays nothing here: no amount under it.
        if (labelClose) labelClose->setVisible(false);
        if (auto* g = dynamic_cast<engine::ui::Component*>(groupClose))
            if (engine::ui::Node* coin = g->getChild("coin")) coin->setVisible(false);
    } else {
        // The stage labels show run coins only, while the button labels add the pass reward: with
        // 120 coins and a reward of 50 they read 120 and 170.
        if (labelStageCoin) labelStageCoin->setText(std::to_string(ctx.gotCoin));
        if (labelStageCharge) labelStageCharge->setText(std::to_string(ctx.gotCoin));
        if (labelBtnGot) labelBtnGot->setText(std::to_string(rewardBase()));
        if (labelClose) labelClose->setText(std::to_string(rewardBase()));
        fillGotEquipList(equipList);
        fillAd();
    }
    if (buttonShare) buttonShare->setVisible(ShareButton::shows(0));
    engine::ui::Root::instance().addFrameHook(this, [this] { everyFrame(); });
}

void PanelChallengeWinGame::everyFrame() {
    // The wheel's label follows the needle while the wheel shows.
    if (!isLoaded() || !groupWheel || !groupWheel->visible() || !labelAd) return;
    // Uses the same product that doEnd sends, so the number shown is the number paid; change both
    // together.
    labelAd->setText(std::to_string(scaleArr[getWheelHandleIdx() - 1] * rewardBase()));
}

void PanelChallengeWinGame::fillAd() {
    if (groupWheel) groupWheel->setVisible(false);
    if (groupAd) groupAd->setVisible(false);
    if (groupInfo) groupInfo->setY(360);
    // The doubling button appears only while its ad is active, and only then is it reported as
    // shown.
    bool ad = mgrAdv::checkActive(advId2);
    if (buttonAdDouble) buttonAdDouble->setVisible(ad);
    if (ad) mgrAdv::statisVideoShow(advId2);
}

void PanelChallengeWinGame::sendNext(int scale) {
    // Worked out now and captured by value, because the caller closes the panel right after this
    // while the energy offer may still be open.
    int count = scale * rewardBase();
    // The energy offer may end more than one way: the stage is entered once.
    auto sent = std::make_shared<bool>(false);
    // The flag is shared through a pointer so that copies of next see the same value; a bool
    // captured by value would let each copy send once.
    auto next = [count, sent] {
        if (*sent) return;
        *sent = true;
        KVEventDispatcher::DispatchEventImm(MSG::GAME_NEXT_CHALLENGE, count);
    };
    // The offer needs the setting at 1, energy that is not infinite and an opener that has been
    // set. If one of these is lacking, the event goes out at once.
    if (db::rixa_db::b_alert_energy_infinite != 1 || mgrChallengeGame::bEnergyInfinite ||
        !mgrChallengeGame::openEnergyOffer)
        next();
    else
        mgrChallengeGame::openEnergyOffer(next);
}

// Closes even when takeResult refuses, so a second call cannot leave the panel stuck open.
void PanelChallengeWinGame::doEnd(int scale) {
    if (takeResult()) sendNext(scale);
    doClose();
}

void PanelChallengeWinGame::doClose() { finish(ctx.closeCb); }

void PanelChallengeWinGame::on_click_buttonClose() {
    GameStatistics::statisCommonEvent("68001", "0", "0");
    if (ctx.bEasterEggStage)
        doClose();
    else
        doEnd(1);
}

void PanelChallengeWinGame::on_click_buttonAdDouble() {
    // Set on the press, not on success, so the first callback given to place answers true from
    // here on.
    bVideoAded = true;
    mgrAdv::dispatchAdv(advId2);
}

void PanelChallengeWinGame::on_click_buttonAd() {
    // The multiplier is read from the needle when the video succeeds, so the wheel is stopped now
    // to keep the slot the player saw.
    if (engine::ui::Transition* t = wheelTransition()) t->setPaused(true);
    mgrAdv::dispatchAdv(advId);
}

engine::ui::Transition* PanelChallengeWinGame::wheelTransition() const {
    // The resource node's transition is preferred, with the panel's own as the fallback.
    if (resNode)
        if (auto* t = resNode->getTransition("rot")) return t;
    return getTransition("rot");
}

void PanelChallengeWinGame::on_click_buttonShare() {
    GameStatistics::statisCommonEvent("69001", "0", "0");
    ShareButton::share();
}

void PanelChallengeWinGame::Dispose() {
    mgrAdv::closeAdv("banner_PanelChallengeWinGame");
    mgrChallengeGame::clearStageEquipList();
    // The video handler captures this, so it has to be removed before the panel goes away; a late
    // success event would otherwise reach a dead object.
    KVEventDispatcher::RemoveEvent(this);
    if (bannerTimer_) bannerTimer_->stop();
    ChallengeResultPanel::Dispose();
}
