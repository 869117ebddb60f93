/*
 * Trades an advertisement for the super gun. Loading stores what is to follow the panel, may swap
 * the two buttons and starts listening for finished advertisements; the button then requests one,
 * and its success event grants the gun and closes the panel.
 */
#include "modes/normal/PanelSuperGun.h"

#include "engine/ui/Button.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/rixa_db.h"
#include "framework/services/SdkStruct.h"
#include "framework/services/mgrAdv.h"
#include "modes/normal/mgrGame.h"
#include "ui/base/ExportNode.h"

void PanelSuperGun::getExportNodeNames() {
    bindExports(
        *this, *this, "CC_",
        {exportButton(&PanelSuperGun::buttonAd, "buttonAd", &PanelSuperGun::on_click_buttonAd),
         exportButton(&PanelSuperGun::buttonClose, "buttonClose", &PanelSuperGun::on_click_buttonClose)});
}

void PanelSuperGun::onLoaded() {
    if (const auto* c = eventData<PanelSuperGunContext>(context))
        takeCallback(c->cb);
    else
        takeCallback([] { mgrGame::doResume(); });
    // The buttons trade places while the offer count is at most 3; from 4 on they stay where the
    // layout puts them.
    if (db::rixa_db::b_exchange_super_gun_dialog_btn == 1 && mgrGame::superGunAlertCount <= 3 && buttonAd &&
        buttonClose) {
        float ax = buttonAd->x(), ay = buttonAd->y();
        buttonAd->setXY(buttonClose->x(), buttonClose->y());
        buttonClose->setXY(ax, ay);
    }
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& d) {
        const AdvUserData* u = eventData<AdvUserData>(d);
        // The event carries the name of its advertisement, and one shown for another offer must
        // not grant the gun.
        if (!u || u->advName != advId) return;
        KVEventDispatcher::DispatchEventImm(MSG::GAME_SUPER_GUN, std::any());
        doClose();
    });
    mgrAdv::statisVideoShow(advId);
}

void PanelSuperGun::on_click_buttonAd() { mgrAdv::dispatchAdv(advId); }
