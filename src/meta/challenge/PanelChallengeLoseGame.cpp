/*
 * Shows the result of a lost challenge run and hands its coins back to the main screen. Loading
 * pauses the run and picks one of three layouts: normal stage, bonus stage or arena. The retry
 * button and the video's success event both pass through takeResult before sending
 * GAME_RESTART_CHALLENGE, and both then close the panel. Dispose resumes what loading paused.
 */
#include "meta/challenge/PanelChallengeLoseGame.h"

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

void PanelChallengeLoseGame::getExportNodeNames() {
    using P = PanelChallengeLoseGame;
    bindExports(*this, *this, "CC_",
                {exportField(&P::comItemCoin, "comItemCoin"),
                 exportButton(&P::buttonRetry, "buttonRetry", &P::on_click_buttonRetry),
                 exportButton(&P::buttonAd, "buttonAd", &P::on_click_buttonAd),
                 exportButton(&P::buttonShare, "buttonShare", &P::on_click_buttonShare),
                 exportField(&P::labelStageCoin, "labelStageCoin"),
                 exportField(&P::labelVedIdovGotScore, "labelVedIdovGotScore"),
                 exportField(&P::imageGetEquipTitle, "imageGetEquipTitle"), exportField(&P::groupInfo, "groupInfo"),
                 exportField(&P::groupEquip, "groupEquip"), exportField(&P::groupVedIdovScore, "groupVedIdovScore"),
                 exportField(&P::equipList, "equipList")});
}

void PanelChallengeLoseGame::onLoaded() {
    // Paired with the resume event in Dispose; the pause goes out even if the context turns out to
    // be missing.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE);
    if (const auto* c = eventData<PanelChallengeLoseGameContext>(context))
        ctx = *c;
    else
        engine::Log::error("PanelChallengeLoseGame: opened without its context");
    if (groupVedIdovScore) groupVedIdovScore->setVisible(false);
    // Bonus and arena runs offer no pieces, stage coins or video, so those groups are hidden
    // together.
    if (ctx.bEasterEggStage || ctx.bVedIdovStage) {
        for (engine::ui::Node* g : {groupEquip, groupInfo, static_cast<engine::ui::Node*>(buttonAd)})
            if (g) g->setVisible(false);
        // If both flags are set the bonus stage wins and the score stays hidden.
        if (ctx.bVedIdovStage && !ctx.bEasterEggStage) {
            if (groupVedIdovScore) groupVedIdovScore->setVisible(true);
            if (labelVedIdovGotScore)
                labelVedIdovGotScore->setText("本局得分:" + std::to_string(mgrChallengeVedIdovGame::gotScore));
        }
    } else {
        if (labelStageCoin) labelStageCoin->setText(std::to_string(ctx.gotCoin));
        fillGotEquipList(equipList);
        bool ad = mgrAdv::checkActive(advId);
        if (buttonAd) buttonAd->setVisible(ad);
        if (ad) mgrAdv::statisVideoShow(advId);
    }
    if (buttonShare) buttonShare->setVisible(ShareButton::shows(1));
    // The video pays double: with 35 run coins it sends 70 where a plain retry sends 35, and it
    // also adds copies of the pieces. If takeResult refuses, nothing is paid but the panel still
    // closes.
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        if (!u || u->advName != advId) return;
        if (takeResult()) {
            addPieceCopies();
            KVEventDispatcher::DispatchEventImm(MSG::GAME_RESTART_CHALLENGE, 2 * ctx.gotCoin);
        }
        doClose();
    });
}

void PanelChallengeLoseGame::doClose() { finish(ctx.closeCb); }

void PanelChallengeLoseGame::on_click_buttonRetry() {
    engine::Log::info("---> on_click_buttonRetry");
    GameStatistics::statisCommonEvent("66001", "0", "0");
    // On a bonus stage the first test fails, so takeResult is not called and no restart event is
    // sent; the panel just closes through closeCb.
    if (!ctx.bEasterEggStage && takeResult())
        KVEventDispatcher::DispatchEventImm(MSG::GAME_RESTART_CHALLENGE, ctx.gotCoin);
    doClose();
}

void PanelChallengeLoseGame::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    mgrAdv::dispatchAdv(advId);
}

void PanelChallengeLoseGame::on_click_buttonShare() {
    engine::Log::info("---> on_click_buttonShare");
    GameStatistics::statisCommonEvent("67001", "0", "0");
    ShareButton::share();
}

// Clears the run's list of picked-up pieces, so it must not happen while the panel still needs
// them: fillGotEquipList and addPieceCopies both run earlier.
void PanelChallengeLoseGame::Dispose() {
    mgrChallengeGame::clearStageEquipList();
    KVEventDispatcher::RemoveEvent(this);
    if (!resumed_) {
        // Set before the event goes out, so that a repeated Dispose cannot resume the run a second
        // time.
        resumed_ = true;
        KVEventDispatcher::DispatchEventImm(BASE_MSG::GAME_MAO_SHAN_RESUME_CHALLENGE);
    }
    ChallengeResultPanel::Dispose();
}
