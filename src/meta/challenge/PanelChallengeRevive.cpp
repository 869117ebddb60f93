/*
 * Holds the run paused while a countdown waits for an answer to the revive offer. A finished video
 * sends the revive message; the countdown running out, or either of the other two buttons, goes
 * through doClose and gives up. Both outcomes set done_, which makes whatever arrives later
 * harmless. The resume is sent from Dispose, so it follows either outcome.
 */
#include "meta/challenge/PanelChallengeRevive.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "ui/base/ExportNode.h"

void PanelChallengeRevive::getExportNodeNames() {
    using P = PanelChallengeRevive;
    bindExports(*this, *this, "CC_",
                {exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose),
                 exportButton(&P::buttonOk, "buttonOk", &P::on_click_buttonOk),
                 exportButton(&P::buttonAd, "buttonAd", &P::on_click_buttonAd)});
    numCtrl = resNode ? resNode->getController("state") : nullptr;
}

void PanelChallengeRevive::onLoaded() {
    KVEventDispatcher::DispatchEventImm(BASE_MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE);
    // The seconds left serve directly as the controller's page index, so "state" needs pages 0 to
    // 5 for the starting value of 5.
    if (numCtrl) numCtrl->setSelectedIndex(countDownTime);
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        // Ad results reach listeners by event, so a result for another placement is told apart by
        // its name and ignored.
        if (!u || u->advName != advId || done_) return;
        // Reviving skips doClose on purpose of the contract: closeCb means a give-up and must not
        // run here.
        done_ = true;
        stopCountDown();
        KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REVIVE_CHALLENGE);
        close();
    });
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_FAIL, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        if (!u || u->advName != advId || done_) return;
        // A failed video picks the countdown up where it stood: stopped at 3, the next tick shows
        // 2. With nothing left, the dialog gives up at once.
        if (countDownTime <= 0)
            doClose();
        else
            countDownStart();
    });
    countDownStart();
    mgrAdv::statisVideoShow(advId);
}

// Continues from the current countDownTime without resetting it, and stops a running timer first
// so that two never count together. From 5, the ticks show 4, 3, 2, 1 and 0; the sixth brings it
// to -1 and gives up, so the 0 stays visible for a second.
void PanelChallengeRevive::countDownStart() {
    stopCountDown();
    engine::WeakRef<PanelChallengeRevive> self(this);
    countDownTimer = Timer::callLoop(
        1.0f,
        [self] {
            auto* p = self.get();
            if (!p || p->done_) return;
            --p->countDownTime;
            if (p->countDownTime >= 0) {
                if (p->numCtrl) p->numCtrl->setSelectedIndex(p->countDownTime);
                return;
            }
            p->doClose();
        },
        this);
}

void PanelChallengeRevive::stopCountDown() {
    if (countDownTimer) countDownTimer->stop();
    countDownTimer.reset();
}

void PanelChallengeRevive::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    if (done_) return;
    // A refused request gets no answer: the countdown goes on.
    if (!mgrAdv::dispatchAdv(advId)) return;
    stopCountDown();
}

void PanelChallengeRevive::doClose() {
    if (done_) return;
    done_ = true;
    // The callback is optional: a context of another type or an empty closeCb is skipped, and the
    // dialog still closes.
    if (const auto* c = eventData<PanelChallengeReviveContext>(context))
        if (c->closeCb) c->closeCb();
    stopCountDown();
    close();
}

// The handlers registered in onLoaded capture this, so they have to be removed before the panel
// goes. resumed_ keeps a repeated Dispose from sending the resume twice.
void PanelChallengeRevive::Dispose() {
    stopCountDown();
    KVEventDispatcher::RemoveEvent(this);
    if (!resumed_) {
        resumed_ = true;
        KVEventDispatcher::DispatchEventImm(BASE_MSG::GAME_MAO_SHAN_RESUME_CHALLENGE);
    }
    PanelBase::Dispose();
}
