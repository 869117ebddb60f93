/*
 * Applies remote switches and advertisement state to controls the calling screen passes in,
 * keeping no state of its own. Button nodes may be null and are then skipped.
 */
#include "modes/shared/LobbyButtons.h"

#include "engine/ui/Node.h"
#include "framework/data/rixa_db.h"
#include "framework/services/mgrAdv.h"
#include "framework/services/mgrSdk.h"
#include "ui/base/ToolsUI.h"
#include "ui/common/mgrAlert.h"

namespace {
void show(engine::ui::Node* n, bool v) {
    if (n) n->setVisible(v);
}
}  // namespace

void LobbyButtons::refresh(const Common& b, bool energyOffer) {
    using db::rixa_db;
    show(b.energyInfinite, energyOffer);
    show(b.addDesk, rixa_db::isSupportInstallShortcut && !mgrSdk::isInstallShortcut());
    show(b.share, rixa_db::isShareEnabled);
    // Both privacy buttons need the hub setting at 1; the text switch then picks exactly one of
    // them.
    show(b.privacy, rixa_db::b_hub_advanced_setting == 1 && rixa_db::b_qq_privacy_btn_text != 1);
    show(b.privacy2, rixa_db::b_hub_advanced_setting == 1 && rixa_db::b_qq_privacy_btn_text == 1);
    show(b.moreWonderful, rixa_db::isJumpLeisureEnabled);
}

void LobbyButtons::registerEnergyTouch(engine::ui::Node* counter, EnergyTouch t) {
    if (!counter) return;
    ToolsUI::registerTouch(counter, [t](KVTouchEventContext& c) {
        // Tested at each click, not at registration, so the current state decides. Without an
        // infinite function the energy counts as limited.
        if (!c.bClick || (t.infinite && t.infinite()) || !mgrAdv::checkActive(t.advId)) return;
        if (t.reportShown) mgrAdv::statisVideoShow(t.advId);
        std::string ad = t.advId;
        // Any value but 1 requests the video at once; with 1 the same request is handed to the
        // dialog as its callback.
        if (db::rixa_db::b_free_energy_dialog != 1)
            mgrAdv::dispatchAdv(ad, "", false, false);
        else
            mgrAlert::alertAdDialog(t.dialogText, ad, [ad] { mgrAdv::dispatchAdv(ad, "", false, false); });
    });
}

glm::vec2 LobbyButtons::screenPointOf(glm::vec3 world, const engine::Camera* cam) {
    if (!cam) return ToolsUI::stageCenter();
    return glm::vec2(ToolsUI::worldToUIScreenPoint(world, cam));
}
