/*
 * Offers the drawn reward cards, redraws them on request and adds the picked one, or the whole
 * draw after a video, to the run. fillData draws into rewardIdList and fillCards shows that list,
 * so a card's position is also its index for doClickReward. The ways of taking a reward end in
 * doClose, guarded by done_, while a redraw leaves the dialog open. paused_ records whether this
 * dialog sent the pause and so owes the resume.
 */
#include "meta/challenge/PanelChallengeReward.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/ChallengeCards.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/RunFeedback.h"
#include "ui/base/ExportNode.h"

void PanelChallengeReward::getExportNodeNames() {
    using P = PanelChallengeReward;
    bindExports(*this, *this, "CC_",
                {exportButton(&P::buttonExchange, "buttonExchange", &P::on_click_buttonExchange),
                 exportButton(&P::buttonAd, "buttonAd", &P::on_click_buttonAd),
                 exportButton(&P::buttonAdGetAll, "buttonAdGetAll", &P::on_click_buttonAdGetAll),
                 exportButton(&P::buttonReward1, "buttonReward1", &P::on_click_buttonReward1),
                 exportButton(&P::buttonReward2, "buttonReward2", &P::on_click_buttonReward2),
                 exportButton(&P::buttonReward3, "buttonReward3", &P::on_click_buttonReward3)});
}

// Cards count from 1 and other indexes give null; fillCards relies on this when it passes 0 for
// "no best card".
engine::ui::Button* PanelChallengeReward::card(int index) const {
    return index == 1 ? buttonReward1 : index == 2 ? buttonReward2 : index == 3 ? buttonReward3 : nullptr;
}

bool PanelChallengeReward::recommended(int index) const {
    auto* c = card(index);
    auto* mark = c ? c->getChild("recommend") : nullptr;
    return mark && mark->visible();
}

void PanelChallengeReward::onLoaded() {
    engine::WeakRef<PanelChallengeReward> self(this);
    pauseTimer_ = Timer::callLater(
        0.2f,
        [self] {
            auto* p = self.get();
            // A pick within the 0.2 s has set done_, so no pause is sent that nobody would lift.
            if (!p || p->done_) return;
            p->paused_ = true;
            KVEventDispatcher::DispatchEventImm(MSG::GAME_PAUSE_CHALLENGE);
        },
        this);
    RunFeedback::playSound("10052");
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        if (const AdvUserData* u = eventData<AdvUserData>(d)) onAdvShowSuc(u->advName);
    });
    refreshBtnState();
    fillData();
}

// Shows either the free exchange or the video button, never both. Free needs an equipped type 1
// piece whose row has bExchangeReward and a count below 3: at 2 used it is still free, at 3 the
// video takes over.
void PanelChallengeReward::refreshBtnState() {
    const EquipLevel* hat = mgrEquip::getEquippedByTypeId(1);
    const auto* row = hat ? db::get_challenge_equip_db(hat->equipId) : nullptr;
    bool free = row && row->bExchangeReward && mgrChallengeGame::freeExchangeRewardCount < FREE_EXCHANGES;
    if (buttonExchange) buttonExchange->setVisible(free);
    if (buttonAd) buttonAd->setVisible(!free);
    if (!free) mgrAdv::statisVideoShow(advId);
}

void PanelChallengeReward::fillData() {
    bool getAll = mgrChallengeGame::adGetAllRewardNum == 1 && mgrAdv::checkActive(advId2);
    if (buttonAdGetAll) buttonAdGetAll->setVisible(getAll);
    // fillData runs again on a redraw, so bStatised limits this call to the first time the offer
    // is shown.
    if (getAll && !bStatised) {
        bStatised = true;
        mgrAdv::statisVideoShow(advId2);
    }
    rewardIdList = mgrChallengeGame::getRewardList();
    fillCards();
}

void PanelChallengeReward::fillCards() {
    // The card nodes are reused from draw to draw, so old glows come off first; otherwise one
    // would stay on a card that no longer holds a max-level reward.
    for (int i = 1; i <= 3; ++i)
        if (auto* c = card(i))
            if (auto* eff = c->getChildAs<engine::ui::Graph>("graphEff")) removeEffect(EFFECT_MAX_LEVEL, eff);
    // Stays 0 without a weapon or its row, and 0 matches nothing below, so rewards whose bulletId
    // is 0 don't get marked by accident.
    int weaponType = 0;
    if (const EquipLevel* weapon = mgrEquip::getEquippedByTypeId(2); weapon && weapon->equipId != 0)
        if (const auto* row = db::get_challenge_equip_db(weapon->equipId)) weaponType = row->bulletType;
    int bestCard = 0, bestLevel = 0;
    for (int i = 1; i <= 3; ++i) {
        auto* c = card(i);
        // With fewer than three ids drawn, the remaining slots look up id 0; a card without a row
        // is hidden.
        int id = i <= static_cast<int>(rewardIdList.size()) ? rewardIdList[i - 1] : 0;
        const auto* r = db::get_challenge_reward_db(id);
        if (c) c->setVisible(r != nullptr);
        if (!c || !r) continue;
        if (auto* mark = c->getChild("recommend")) mark->setVisible(weaponType != 0 && r->bulletId == weaponType);
        fillRewardCard(rewardCardNodes(c, ""), id);
        // The UI effects are authored at a hundredth of their size in pixels.
        if (r->bMaxLevel)
            if (auto* eff = c->getChildAs<engine::ui::Graph>("graphEff")) addEffect(EFFECT_MAX_LEVEL, eff, 0, 100);
        // Finds the highest level among rewards with a bulletId. The strict comparison lets the
        // earlier card win a tie: levels 2, 3, 3 choose card 2. Its mark is added to those of the
        // weapon matches, so several cards can be marked.
        if (r->bulletId != 0 && r->level > bestLevel) {
            bestLevel = r->level;
            bestCard = i;
        }
    }
    if (auto* c = card(bestCard))
        if (auto* mark = c->getChild("recommend")) mark->setVisible(true);
}

void PanelChallengeReward::doClickReward(int index) {
    if (done_ || index < 1 || index > static_cast<int>(rewardIdList.size())) return;
    // Added before doClose, so the reward is already in the run when the resume and the context's
    // callback fire.
    mgrChallengeGame::addRewardDict(rewardIdList[index - 1]);
    doClose();
}

void PanelChallengeReward::doClose() {
    if (done_) return;
    done_ = true;
    // Stops a pause still waiting for its 0.2 s, which would otherwise be left to fire after the
    // pick.
    if (pauseTimer_) pauseTimer_->stop();
    // Only the pause this dialog holds is let go: a pick taken within 0.2 s leaves the others' alone.
    if (paused_) KVEventDispatcher::DispatchEventImm(MSG::GAME_RESUME_CHALLENGE);
    if (const auto* c = eventData<PanelChallengeRewardContext>(context))
        if (c->cb) c->cb();
    close();
}

void PanelChallengeReward::on_click_buttonExchange() {
    if (done_) return;
    fillData();
    mgrChallengeGame::useFreeExchange();
    // Must follow useFreeExchange, because the choice of button depends on the updated count.
    refreshBtnState();
}

void PanelChallengeReward::on_click_buttonAd() {
    if (!done_) mgrAdv::dispatchAdv(advId);
}

void PanelChallengeReward::on_click_buttonAdGetAll() {
    if (!done_) mgrAdv::dispatchAdv(advId2);
}

// A video for advId redraws the cards and keeps the dialog open; one for advId2 takes the whole
// draw and closes. Other names are ignored.
void PanelChallengeReward::onAdvShowSuc(const std::string& advName) {
    if (done_) return;
    if (advName == advId) {
        fillData();
    } else if (advName == advId2) {
        if (buttonAd) buttonAd->setVisible(false);
        if (buttonAdGetAll) buttonAdGetAll->setVisible(false);
        mgrChallengeGame::spendGetAllRewards();
        // Loops over a copy, so the loop doesn't depend on rewardIdList staying unchanged while
        // the rewards are added.
        std::vector<int> all = rewardIdList;
        for (int id : all) mgrChallengeGame::addRewardDict(id);
        doClose();
    }
}

// Also covers a panel removed without doClose: the timer is stopped and the video handler, which
// captures this, is unregistered.
void PanelChallengeReward::Dispose() {
    if (pauseTimer_) pauseTimer_->stop();
    KVEventDispatcher::RemoveEvent(this);
    PanelBase::Dispose();
}
