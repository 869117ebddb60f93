/*
 * Runs the main menu: settings decide which entries are visible, and a tap on a mode hands over to
 * ModeLauncher. The mode handlers record a statistics event first and close the menu only if
 * launch returns true. The launch-reward entry differs: it opens another panel and leaves the menu
 * open.
 */
#include "ui/common/PanelMain.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "ui/base/ExportNode.h"
#include "ui/common/ModeLauncher.h"
#include "ui/common/PanelLaunchReward.h"
#include "ui/common/PanelLoading.h"

PanelMain::PanelMain() {
    panelStyle = PANEL_STYLE::FULL;
    bShowMask = false;
}

// Handlers tied to this panel are removed before the base class tears it down, so no event can
// reach a half-disposed menu.
void PanelMain::Dispose() {
    KVEventDispatcher::RemoveEvent(this);
    PanelBase::Dispose();
}

void PanelMain::getExportNodeNames() {
    using P = PanelMain;
    bindExports(
        *this, *this, "CC_",
        {exportField(&P::loaderLogo1, "loaderLogo1"), exportField(&P::loaderLogo2, "loaderLogo2"),
         exportButton(&P::buttonLaunchReward, "buttonLaunchReward", &P::on_click_buttonLaunchReward),
         exportButton(&P::buttonNormalMode, "buttonNormalMode", &P::on_click_buttonNormalMode),
         exportButton(&P::buttonChallengeMode, "buttonChallengeMode", &P::on_click_buttonChallengeMode),
         exportButton(&P::buttonStartGameVedIdov, "buttonStartGameVedIdov",
                      &P::on_click_buttonStartGameVedIdov),
         exportField(&P::labelTip, "labelTip")});
}

void PanelMain::onLoaded() {
    PanelLoading::showChannelLogo(loaderLogo1, loaderLogo2);
    // Only the value 1 shows this entry; 0 or 2 hides it.
    if (buttonStartGameVedIdov) buttonStartGameVedIdov->setVisible(db::rixa_db::b_show_mao_shan == 1);
    if (buttonLaunchReward) buttonLaunchReward->setVisible(db::rixa_db::isSupportLaunchReward);
    // Called last, when the logos and the visibility of the buttons are already set.
    ModeLauncher::mainMenuShown();
}

// The event is recorded before the launch, so a refused launch is recorded too. When launch
// returns false the menu stays open and the player can choose again.
void PanelMain::on_click_buttonNormalMode() {
    engine::Log::info("---> on_click_buttonNormalMode");
    GameStatistics::statisCommonEvent("52001", "0", "0");
    if (ModeLauncher::launch(ModeLauncher::NORMAL)) close(false);
}

void PanelMain::on_click_buttonChallengeMode() {
    engine::Log::info("---> on_click_buttonChallengeMode");
    GameStatistics::statisCommonEvent("52002", "0", "0");
    if (ModeLauncher::launch(ModeLauncher::CHALLENGE))
        close(false);
    else
        engine::Log::info("PanelMain: the challenge main screen PanelChallengeMain is not built yet");
}

void PanelMain::on_click_buttonStartGameVedIdov() {
    engine::Log::info("---> on_click_buttonStartGameVedIdov");
    GameStatistics::statisCommonEvent("52003", "0", "0");
    if (ModeLauncher::launch(ModeLauncher::VEDIDOV))
        close(false);
    else
        engine::Log::info("PanelMain: the challenge main screen PanelChallengeMain is not built yet");
}

void PanelMain::on_click_buttonLaunchReward() {
    engine::Log::info("---> on_click_buttonLaunchReward");
    Director::openPanelByWait<PanelLaunchReward>();
}
