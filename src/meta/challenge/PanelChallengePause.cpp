/*
 * Lists the rewards of the current run and lets one tap decide between going on and giving up.
 * CustomItemPause hands its bound nodes to the shared card helpers, while the panel feeds it ids
 * from mgrChallengeGame::stageRewardList. Both buttons share done_, so the first tap wins and
 * later ones do nothing.
 */
#include "meta/challenge/PanelChallengePause.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Group.h"
#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/db.h"
#include "meta/challenge/ChallengeCards.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "ui/base/ExportNode.h"

void CustomItemPause::getExportNodeNames() {
    using C = CustomItemPause;
    bindExports(*this, *this, "CC_",
                {exportField(&C::maxBulletBg, "maxBulletBg"), exportField(&C::normalBg, "normalBg"),
                 exportField(&C::graphEff, "graphEff"), exportField(&C::loaderName, "loaderName"),
                 exportField(&C::loaderIcon, "loaderIcon"), exportField(&C::labelDesc, "labelDesc"),
                 exportField(&C::starGroup, "starGroup")});
}

RewardCardNodes CustomItemPause::nodes() {
    return {maxBulletBg, normalBg, loaderName, loaderIcon, labelDesc, starGroup, this};
}

void CustomItemPause::setGameInfo(int rewardId) { fillRewardCard(nodes(), rewardId); }

int CustomItemPause::starsShown() { return rewardCardStars(nodes()); }

void PanelChallengePause::getExportNodeNames() {
    using P = PanelChallengePause;
    bindExports(*this, *this, "CC_",
                {exportField(&P::listReward, "listReward"),
                 exportButton(&P::buttonGameOver, "buttonGameOver", &P::on_click_buttonGameOver),
                 exportButton(&P::buttonCotinue, "buttonCotinue", &P::on_click_buttonCotinue)});
}

void PanelChallengePause::fillData() {
    if (!listReward) return;
    // Reads the live reward list when a cell is drawn instead of capturing a copy, so the index is
    // checked again in case the list no longer has that many entries.
    listReward->itemRenderer = [](int i, engine::ui::Node* item) {
        const auto& list = mgrChallengeGame::stageRewardList;
        auto* card = dynamic_cast<CustomItemPause*>(item);
        if (card && i >= 0 && i < static_cast<int>(list.size())) card->setGameInfo(list[i]);
    };
    listReward->setNumItems(0);
    listReward->setNumItems(static_cast<int>(mgrChallengeGame::stageRewardList.size()));
}

void PanelChallengePause::on_click_buttonCotinue() {
    if (done_) return;
    // Set before the event goes out, so a handler that leads back into either button finds the
    // dialog already answered.
    done_ = true;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_RESUME_CHALLENGE);
    close();
}

void PanelChallengePause::on_click_buttonGameOver() {
    if (done_) return;
    // The same flag as for continuing, so a give-up can't be followed by a resume from this
    // dialog.
    done_ = true;
    // The run is paused; the give-up must end it all the same.
    mgrChallengeGame::clearPause();
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_PAUSE_GAME_OVER_CHALLENGE);
    close();
}
