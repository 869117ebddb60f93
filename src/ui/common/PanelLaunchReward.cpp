/*
 * Sends the player to the host's reward scene and waits for the answer as an event. Pressing enter
 * does not close the panel; the result event or the close button does.
 */
#include "ui/common/PanelLaunchReward.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/services/mgrSdk.h"
#include "ui/base/ExportNode.h"

void PanelLaunchReward::getExportNodeNames() {
    using P = PanelLaunchReward;
    bindExports(*this, *this, "CC_",
                {exportButton(&P::buttonEnter, "buttonEnter", &P::on_click_buttonEnter),
                 exportButton(&P::buttonClose, "buttonClose", &P::on_click_buttonClose)});
}

void PanelLaunchReward::onLoaded() {
    // The payload is ignored, so the panel closes on this event whatever the result was.
    KVEventDispatcher::RegisterEvent(BASE_MSG::SDK_LAUNCH_REWARD_RESULT, this,
                                     [this](const std::any&) { close(false); });
}

void PanelLaunchReward::on_click_buttonEnter() {
    engine::Log::info("---> on_click_buttonEnter");
    mgrSdk::navigateLaunchRewardScene();
}

void PanelLaunchReward::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    close(false);
}
