/*
 * Shows the coins of a lost run, offers a power upgrade for coins or an advertisement, and starts
 * the retry. fillPowerUpgrade picks the button to show; it runs on loading, after each successful
 * upgrade and on ITEM_CHANGE, since the coin balance decides the choice. Both upgrade paths meet
 * in doClickUpgradePower, the paid one straight from the click and the free one after
 * ADV_SHOW_SUC. The retry sends GAME_RESTART with the coins, directly or by way of
 * PanelEnergyInfinite.
 */
#include "modes/normal/PanelLoseGame.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "framework/services/mgrSdk.h"
#include "modes/normal/CustomItemCoin.h"
#include "modes/normal/GameUpgrade.h"
#include "modes/normal/NormalRun.h"
#include "modes/normal/PanelEnergyInfinite.h"
#include "modes/normal/mgrGame.h"
#include "modes/shared/RunFeedback.h"
#include "ui/base/ExportNode.h"
#include "ui/common/ShareButton.h"
#include "ui/common/mgrAlert.h"

PanelLoseGame::PanelLoseGame() { bOpenAndCloseAnim = true; }

void PanelLoseGame::getExportNodeNames() {
    bindExports(
        *this, *this, "CC_",
        {exportField(&PanelLoseGame::comItemCoin, "comItemCoin"),
         exportField(&PanelLoseGame::labelCoin, "labelCoin"),
         exportField(&PanelLoseGame::labelPowerCost, "labelPowerCost"),
         exportField(&PanelLoseGame::labelPowerCur, "labelPowerCur"),
         exportField(&PanelLoseGame::labelPowerNextAdd, "labelPowerNextAdd"),
         exportButton(&PanelLoseGame::buttonUpgrade, "buttonUpgrade", &PanelLoseGame::on_click_buttonUpgrade),
         exportButton(&PanelLoseGame::buttonAd, "buttonAd", &PanelLoseGame::on_click_buttonAd),
         exportButton(&PanelLoseGame::buttonRetry, "buttonRetry", &PanelLoseGame::on_click_buttonRetry),
         exportButton(&PanelLoseGame::buttonShare, "buttonShare", &PanelLoseGame::on_click_buttonShare),
         exportField(&PanelLoseGame::groupPower, "groupPower")});
}

void PanelLoseGame::onLoaded() {
    coins = eventValue<int>(context, 0);
    if (labelCoin) labelCoin->setText(std::to_string(coins));
    if (comItemCoin) comItemCoin->setAmount(NormalRun::itemAmount("2"));
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        // The param must equal the "2" that on_click_buttonAd passes to dispatchAdv; change both
        // together, or the watched advertisement brings no upgrade.
        if (u && u->advName == advId && u->param == "2") doClickUpgradePower(true);
    });
    KVEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this,
                                     [this](const std::any&) { fillPowerUpgrade(); });
    fillPowerUpgrade();
    if (buttonShare) {
        buttonShare->setVisible(ShareButton::shows(1));
        ShareButton::hideWhenShared(this, buttonShare);
    }
}

void PanelLoseGame::fillPowerUpgrade() {
    GameUpgrade::Offer o = GameUpgrade::powerOffer();
    if (groupPower) groupPower->setVisible(o.available);
    // The advertisement replaces the coin button only when the player is short: at cost 100, a
    // balance of 80 shows buttonAd if one is active, a balance of 100 shows buttonUpgrade. Short
    // of coins with no advertisement active, buttonUpgrade stays. The availability check is
    // skipped when the first two tests already settle it.
    bool ad = o.available && GameUpgrade::coins() < o.cost && mgrAdv::checkActive(advId);
    if (buttonUpgrade) buttonUpgrade->setVisible(o.available && !ad);
    if (buttonAd) buttonAd->setVisible(ad);
    // Runs again on each refill that shows the ad button, not once per panel.
    if (ad) mgrAdv::statisVideoShow(advId);
    // With no offer the labels keep their old text, which is hidden along with groupPower.
    if (!o.available) return;
    if (labelPowerCost) labelPowerCost->setText(std::to_string(o.cost));
    if (labelPowerCur) labelPowerCur->setText(std::to_string(o.cur));
    if (labelPowerNextAdd) labelPowerNextAdd->setText("(+" + std::to_string(o.gain) + ")");
}

// True skips the price and is passed after a watched advertisement. A refused upgrade returns
// early, without sound, message or refill.
void PanelLoseGame::doClickUpgradePower(bool bIngoreCost) {
    if (!GameUpgrade::upgradePower(bIngoreCost)) return;
    fillPowerUpgrade();
    RunFeedback::playSound("10007");
    mgrAlert::alertText("威力提升成功");
}

void PanelLoseGame::on_click_buttonUpgrade() {
    // Logged before the outcome is known, so refused upgrades count as clicks too.
    GameStatistics::statisCommonEvent("64000", "0", "0");
    doClickUpgradePower(false);
}

void PanelLoseGame::on_click_buttonAd() {
    GameStatistics::statisCommonEvent("62000", "0", "0");
    // The switch only adds a question first; either way the upgrade itself waits for ADV_SHOW_SUC.
    if (db::rixa_db::b_free_upgrade_power_dialog == 1)
        mgrAlert::alertAdDialog("是否看视频免费升级威力？", advId,
                                [this] { mgrAdv::dispatchAdv(advId, "2"); });
    else
        mgrAdv::dispatchAdv(advId, "2");
}

void PanelLoseGame::on_click_buttonRetry() {
    GameStatistics::statisCommonEvent("66000", "0", "0");
    if (bEnded) return;
    // A second click would otherwise send GAME_RESTART again and credit the coins twice.
    bEnded = true;
    // A local copy, so the retry step doesn't reach into this panel if PanelEnergyInfinite runs it
    // after the close below.
    int count = coins;
    auto retry = [count] { KVEventDispatcher::DispatchEventImm(MSG::GAME_RESTART, count); };
    if (db::rixa_db::b_alert_energy_infinite != 1 || mgrGame::bEnergyInfinite)
        retry();
    else
        Director::openPanelByWait<PanelEnergyInfinite>(PanelEnergyInfiniteContext{0, retry});
    close();
}

void PanelLoseGame::on_click_buttonShare() {
    GameStatistics::statisCommonEvent("67000", "0", "0");
    ShareButton::share();
}

void PanelLoseGame::Dispose() {
    // Both listeners captured this and would call into a dead panel if they stayed registered.
    KVEventDispatcher::RemoveEvent(this);
    PanelBase::Dispose();
}
