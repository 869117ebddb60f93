/*
 * Fills the start dialog from the current stage's row when it loads. On OK it charges the energy,
 * settles whether a super-gun offer comes first, lets the run begin and closes itself. The start
 * is a single GAME_START event, sent at once or handed to the offer panel as its callback.
 */
#include "modes/normal/PanelStartTarget.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/ObjExtentions.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "modes/normal/PanelSuperGun.h"
#include "modes/normal/mgrGame.h"
#include "ui/base/ExportNode.h"
#include "ui/common/mgrAlert.h"

void PanelStartTarget::getExportNodeNames() {
    bindExports(*this, *this, "CC_",
                {exportField(&PanelStartTarget::labelTarget, "labelTarget"),
                 exportField(&PanelStartTarget::groupEnergyCost, "groupEnergyCost"),
                 exportButton(&PanelStartTarget::buttonOk, "buttonOk", &PanelStartTarget::on_click_buttonOk),
                 exportButton(&PanelStartTarget::buttonNativeBannerGo, "buttonNativeBannerGo",
                              &PanelStartTarget::on_click_buttonNativeBannerGo)});
}

void PanelStartTarget::onLoaded() {
    auto* row = db::get_stage_db(mgrGame::curStageId);
    // A stage id without a row shows a target of 0.
    if (labelTarget) labelTarget->setText(std::to_string(row ? row->enemyScore : 0));
    if (groupEnergyCost) groupEnergyCost->setVisible(!mgrGame::bEnergyInfinite);
}

void PanelStartTarget::on_click_buttonOk() {
    if (!mgrGame::bEnergyInfinite && mItem::Inst) {
        mItem::Inst->subItem("3", 2, -1);
        if (buttonOk) mgrAlert::alertItemTipIcon("3", -2, ObjExtentions::GetGlobalPosition(buttonOk));
    }
    // Captures nothing from this panel, so it can still be run after the panel has closed.
    auto start = [] { KVEventDispatcher::DispatchEventImm(MSG::GAME_START, std::any()); };
    // Ask only once per start: a true answer has already updated the offer count and passed the
    // throttle.
    if (mgrGame::tryAlertSuperGunDialog())
        Director::openPanelByWait<PanelSuperGun>(PanelSuperGunContext{start});
    else
        start();
    close();
}

void PanelStartTarget::on_click_buttonNativeBannerGo() {
    engine::Log::info("---> on_click_buttonNativeBannerGo");
}
