/*
 * Offers the star rewards of one drawn weapon for a video. onLoaded() picks among the weapons that
 * have such rewards, keeps the whole id list for the grant and one id for the card, then listens
 * for the ad's success. The handler passes each id to mgrChallengeGame and closes after a second,
 * while the OK button closes at once through the same doClose(). bAded stops a second grant or ad
 * request, and done_ a second closing.
 */
#include "meta/challenge/PanelChallengeAdRoleLevelPoint.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/PanelChallengePause.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "ui/base/ExportNode.h"

void PanelChallengeAdRoleLevelPoint::getExportNodeNames() {
    using P = PanelChallengeAdRoleLevelPoint;
    bindExports(*this, *this, "CC_",
                {exportField(&P::nodeLight, "nodeLight"), exportField(&P::graphEff, "graphEff"),
                 exportField(&P::comFaBao, "comFaBao"),
                 exportButton(&P::buttonOk, "buttonOk", &P::on_click_buttonOk),
                 exportButton(&P::buttonAd, "buttonAd", &P::on_click_buttonAd)});
}

std::vector<int> PanelChallengeAdRoleLevelPoint::starRewards(int weapon) {
    std::vector<int> ids;
    if (auto* map = db::get_challenge_reward_db_map())
        for (const auto& [key, r] : *map)
            if (r.bStar && r.bulletId == weapon) ids.push_back(std::atoi(r.id.c_str()));
    // The ids are sorted as numbers, so 9 comes before 10 whatever order the map gives.
    std::sort(ids.begin(), ids.end());
    return ids;
}

int PanelChallengeAdRoleLevelPoint::cardReward(int weapon) {
    // What the video grants: the weapon climbs through every star row, so the card is the top one,
    // the max-level row when there is one (the last in table order).
    int maxRow = 0, top = 0, topLevel = -1;
    if (auto* map = db::get_challenge_reward_db_map())
        for (const auto& [key, r] : *map) {
            if (!r.bStar || r.bulletId != weapon) continue;
            int id = std::atoi(r.id.c_str());
            if (r.bMaxLevel) maxRow = id;
            // On equal levels the later row wins: levels 1, 2, 2 without a max-level row give the
            // second row of level 2. Starting topLevel at -1 lets a row of level 0 count.
            if (r.level >= topLevel) {
                top = id;
                topLevel = r.level;
            }
        }
    return maxRow ? maxRow : top;
}

std::vector<int> PanelChallengeAdRoleLevelPoint::offeredWeapons() {
    std::vector<int> out;
    for (int w = 1; w <= 5; ++w)
        if (!starRewards(w).empty()) out.push_back(w);
    return out;
}

void PanelChallengeAdRoleLevelPoint::onLoaded() {
    std::vector<int> weapons = offeredWeapons();
    if (weapons.empty()) {
        // Nothing to offer: the run starts as if declined.
        engine::Log::error("PanelChallengeAdRoleLevelPoint: no weapon with star rewards");
        doClose();
        return;
    }
    // The list is not empty here, so the upper index is at least 0; three weapons give the bounds
    // 0 and 2.
    bulletId = weapons[Tools::random(0, static_cast<int>(weapons.size()) - 1)];
    rewardIdList = starRewards(bulletId);
    rewardId = cardReward(bulletId);
    if (comFaBao) comFaBao->setGameInfo(rewardId);
    if (graphEff) addEffect(EFFECT, graphEff, 0, 100);
    if (db::rixa_db::b_exchange_ad_role_level_point_dialog_btn == 1 &&
        mgrChallengeGame::adRoleLevelPointAlertCount <= 3 && buttonOk && buttonAd) {
        // The OK button's place is saved first because the next call overwrites it.
        float ox = buttonOk->x(), oy = buttonOk->y();
        buttonOk->setXY(buttonAd->x(), buttonAd->y());
        buttonAd->setXY(ox, oy);
    }
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        if (!u || u->advName != advId || bAded || done_) return;
        for (int id : rewardIdList) mgrChallengeGame::addRewardDict(id);
        bAded = true;
        engine::WeakRef<PanelChallengeAdRoleLevelPoint> self(this);
        // The player may press OK during this second. The timer's doClose() then finds done_ set,
        // and the weak reference covers a panel already gone.
        closeTimer_ = Timer::callLater(
            1.0f,
            [self] {
                if (auto* p = self.get()) p->doClose();
            },
            this);
    });
    mgrAdv::statisVideoShow(advId);
}

void PanelChallengeAdRoleLevelPoint::on_click_buttonAd() {
    if (!bAded && !done_) mgrAdv::dispatchAdv(advId);
}

void PanelChallengeAdRoleLevelPoint::doClose() {
    if (done_) return;
    // Set ahead of closeCb, so a callback that closes the panel again does not run twice.
    done_ = true;
    if (const auto* c = eventData<PanelChallengeAdRoleLevelPointContext>(context))
        if (c->closeCb) c->closeCb();
    close();
}

void PanelChallengeAdRoleLevelPoint::Dispose() {
    // Stops a close still waiting from an ad just watched.
    if (closeTimer_) closeTimer_->stop();
    KVEventDispatcher::RemoveEvent(this);
    PanelBase::Dispose();
}
