/*
 * Draws a reward row of coins and up to three pieces, and handles its claim, locked and
 * already-claimed buttons. fillRewards builds the visible slots and rewardList in one pass, and
 * the claim click hands that list to the reward dialog, so setGameInfo must run before a claim.
 * The two subclasses supply the database row, the caption and the state. They differ in the claim:
 * a sign-in day is recorded before its dialog opens, while a stage is recorded by a callback given
 * to the dialog.
 */
#include "meta/challenge/ChallengeRewardRows.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/Director.h"
#include "framework/data/db.h"
#include "framework/services/GameStatistics.h"
#include "meta/challenge/PanelChallengeGotItem.h"
#include "meta/challenge/mgrChallengeSign.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "ui/base/ExportNode.h"
#include "ui/common/mgrAlert.h"

namespace {
constexpr const char* COIN_ICON = "ui://base/coinPrize";
}

void RewardRowCell::getExportNodeNames() {
    // Widget names count from 1 and the arrays from 0, so "CC_loaderIcon1" lands in loaderIcon[0].
    for (int i = 0; i < SLOTS; ++i) {
        std::string n = std::to_string(i + 1);
        loaderBg[i] = getChildAs<engine::ui::Loader>("CC_loaderBg" + n);
        loaderIcon[i] = getChildAs<engine::ui::Loader>("CC_loaderIcon" + n);
        labelAmount[i] = getChildAs<engine::ui::Text>("CC_labelAmount" + n);
    }
    using C = RewardRowCell;
    bindExports(*this, *this, "CC_",
                {exportButton(&C::buttonCanReceive, "buttonCanReceive", &C::on_click_buttonCanReceive),
                 exportButton(&C::buttonNoReceive, "buttonNoReceive", &C::on_click_buttonNoReceive),
                 exportButton(&C::buttonReceived, "buttonReceived", &C::on_click_buttonReceived)});
    btnStateCtrl = getController("state");
}

void RewardRowCell::dispose() {
    rewardList.clear();
    CustomComponent::dispose();
}

void RewardRowCell::fillRewards(int coins, const std::vector<int>& equipIds) {
    // Cells are filled repeatedly; without this, a second fill would add its rewards to those of
    // the first.
    rewardList.clear();
    if (loaderIcon[0]) loaderIcon[0]->setUrl(COIN_ICON);
    if (labelAmount[0]) labelAmount[0]->setText(std::to_string(coins));
    // Coins are listed as item 4 with middle value 1 and the amount last. Pieces follow below as
    // their own id, middle value 2 and amount 1.
    rewardList.push_back({4, 1, coins});
    for (int k = 1; k < SLOTS; ++k) {
        // Index k is also the position of the piece counted from 1. With two pieces, k = 1 and 2
        // are filled and k = 3, the fourth slot, is hidden. Ids past the third are neither shown
        // nor listed.
        bool filled = k <= static_cast<int>(equipIds.size());
        // Slot 2 keeps its look without a piece; slots 3 and 4 show only with theirs.
        if (k >= 2)
            for (engine::ui::Node* n : {static_cast<engine::ui::Node*>(loaderIcon[k]),
                                        static_cast<engine::ui::Node*>(loaderBg[k]),
                                        static_cast<engine::ui::Node*>(labelAmount[k])})
                if (n) n->setVisible(filled);
        // Frames are named by slot number, so k = 2 toggles "frame3".
        if (k >= 2)
            if (auto* f = getChild("frame" + std::to_string(k + 1))) f->setVisible(filled);
        if (!filled) continue;
        int e = equipIds[k - 1];
        const auto* row = db::get_challenge_equip_db(e);
        // A piece without a row is logged and stays out of rewardList; the loop goes on with the
        // next slot.
        if (!row) {
            engine::Log::error("reward row: no challenge_equip_db row " + std::to_string(e));
            continue;
        }
        if (loaderIcon[k]) loaderIcon[k]->setUrl(row->itemIcon);
        if (loaderBg[k]) loaderBg[k]->setUrl(row->pinBgIcon);
        if (labelAmount[k]) labelAmount[k]->setText("Lv1");
        rewardList.push_back({e, 2, 1});
        // The rarity controllers are numbered by piece, not by slot: the first piece sits in slot
        // 2 but uses "rareState1".
        if (auto* c = getController("rareState" + std::to_string(k))) c->setSelectedIndex(row->rareType);
    }
}

void RewardRowCell::setState(int state) {
    if (btnStateCtrl) btnStateCtrl->setSelectedIndex(state);
}

// ---------------------------------------------------------------- sign-in day

void CustomChallgenSignItem::getExportNodeNames() {
    // The base class binds the slots, buttons and state controller that both kinds of row share;
    // only the caption is bound here.
    RewardRowCell::getExportNodeNames();
    labelDay = getChildAs<engine::ui::Text>("CC_labelDay");
}

void CustomChallgenSignItem::setGameInfo(int id) {
    signId = id;
    const auto* row = db::get_challenge_sign_db(id);
    if (!row) {
        // Emptied so that the cell does not carry the rewards of the id it showed before.
        rewardList.clear();
        return;
    }
    fillRewards(row->coinRewardCount, row->equipRewardArr);
    if (labelDay) labelDay->setText(row->name);
    if (buttonNoReceive) buttonNoReceive->setTitle(row->name);
    // The manager's state number is used directly as the controller page.
    setState(mgrChallengeSign::getSignState(id));
}

void CustomChallgenSignItem::on_click_buttonCanReceive() {
    engine::Log::info("---> on_click_buttonCanReceive");
    const auto* row = db::get_challenge_sign_db(signId);
    // The state is asked for again at the click, because the row may have been drawn before it
    // changed. Only state 1, claimable, goes on.
    if (!row || mgrChallengeSign::getSignState(signId) != 1) return;
    GameStatistics::statisCommonEvent(std::to_string(row->pointId), "0", "0");
    // The day is recorded and its reward granted in one frame: no save holds one without the other.
    mgrChallengeSign::set7Signin(signId);
    PanelChallengeGotItem::openGranted(rewardList);
}

void CustomChallgenSignItem::on_click_buttonNoReceive() { mgrAlert::alertText("还不能签到哦~"); }

void CustomChallgenSignItem::on_click_buttonReceived() { mgrAlert::alertText("已经签到过了哦~"); }

// ---------------------------------------------------------------- stage reward row

std::string CustomStageRewardItem::numeral(int n) {
    // The empty entry at index 0 lets round tens end without a digit.
    static const char* digits[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    if (n < 1 || n > 99) return std::to_string(n);
    if (n < 10) return digits[n];
    // The tens digit is written only from 20 on. For 47, digits[4] gives "四", then "十", then
    // digits[7] gives "七"; for 10 both outer parts are empty and "十" remains.
    return std::string(n >= 20 ? digits[n / 10] : "") + "十" + digits[n % 10];
}

std::string CustomStageRewardItem::stageName(int id) { return "第" + numeral(id) + "关"; }

void CustomStageRewardItem::getExportNodeNames() {
    RewardRowCell::getExportNodeNames();
    labelStage = getChildAs<engine::ui::Text>("CC_labelStage");
}

void CustomStageRewardItem::setGameInfo(int id) {
    stageId = id;
    const auto* row = db::get_challenge_stage_db(id);
    if (!row) {
        // As on the sign-in row, an unknown id must not leave the previous rewards behind.
        rewardList.clear();
        return;
    }
    fillRewards(row->coinRewardCount, row->equipRewardArr);
    // The list has names for ten stages; later ones are composed the same way.
    std::string name = id >= 1 && id <= static_cast<int>(stageNameList.size())
                           ? "第" + stageNameList[id - 1] + "关"
                           : stageName(id);
    if (labelStage) labelStage->setText(name);
    // The locked button carries the caption too, so the name is set in both places.
    if (buttonNoReceive) buttonNoReceive->setTitle(name);
    setState(mgrChallengeGame::getStageRewardState(id));
}

void CustomStageRewardItem::on_click_buttonCanReceive() {
    engine::Log::info("---> on_click_buttonCanReceive");
    const auto* row = db::get_challenge_stage_db(stageId);
    // Checked anew at the click, as for a sign-in day, and before the statistics event, so a
    // refused click is not counted.
    if (!row || mgrChallengeGame::getStageRewardState(stageId) != 1) return;
    GameStatistics::statisCommonEvent(std::to_string(row->rewardPointId), "0", "0");
    // The callback captures a copy of the id instead of this: by the time it runs, the cell may be
    // gone or show another stage.
    int id = stageId;
    // Opening the dialog does not mark the stage as received; that happens when the dialog runs
    // the callback.
    Director::openPanel<PanelChallengeGotItem>(
        PanelChallengeGotItemContext{rewardList, [id] { mgrChallengeGame::receiveStageReward(id); }});
}

void CustomStageRewardItem::on_click_buttonNoReceive() {
    // The hint shows the stage number in digits, unlike the caption.
    mgrAlert::alertText("请先通过" + std::to_string(stageId) + "关~");
}

void CustomStageRewardItem::on_click_buttonReceived() { mgrAlert::alertText("已经领取过奖励了哦~"); }
