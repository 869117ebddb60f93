/*
 * Pauses the run on load and turns one tap into the choice of a way. Either button reports its
 * statistic, switches mgrChallengeGame, announces the start and then closes through doClose, which
 * lifts the pause. done_ is set there, so a tap after the choice does nothing.
 */
#include "meta/challenge/PanelChallengeRightWrongWay.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graph.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/services/GameStatistics.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "ui/base/ExportNode.h"

void PanelChallengeRightWrongWay::getExportNodeNames() {
    using P = PanelChallengeRightWrongWay;
    bindExports(*this, *this, "cc_",
                {exportButton(&P::buttonWrongWay, "buttonWrongWay", &P::on_click_buttonWrongWay),
                 exportButton(&P::buttonRightWay, "buttonRightWay", &P::on_click_buttonRightWay)});
}

void PanelChallengeRightWrongWay::onLoaded() {
    KVEventDispatcher::DispatchEventImm(MSG::GAME_PAUSE_CHALLENGE);
    if (buttonRightWay)
        if (auto* g = buttonRightWay->getChildAs<engine::ui::Graph>("graphEff")) addEffect(EFFECT_RIGHT, g, 0, 100);
    if (buttonWrongWay)
        if (auto* g = buttonWrongWay->getChildAs<engine::ui::Graph>("graphEff")) addEffect(EFFECT_WRONG, g, 0, 100);
}

void PanelChallengeRightWrongWay::on_click_buttonWrongWay() {
    if (done_) return;
    GameStatistics::statisCommonEvent("67003", "0", "0");
    // The way is switched before the immediate event, so its listeners already find the run on the
    // new way; the resume comes last, once both are done.
    mgrChallengeGame::takeWrongWay();
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE);
    doClose();
}

void PanelChallengeRightWrongWay::on_click_buttonRightWay() {
    if (done_) return;
    GameStatistics::statisCommonEvent("67002", "0", "0");
    mgrChallengeGame::takeRightWay();
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_RIGHT_WAY_START_CHALLENGE);
    doClose();
}

void PanelChallengeRightWrongWay::doClose() {
    if (done_) return;
    // Marked before the resume is dispatched, so a listener that calls back in can't send a second
    // one.
    done_ = true;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_RESUME_CHALLENGE);
    close();
}
