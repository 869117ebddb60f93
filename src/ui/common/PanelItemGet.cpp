/*
 * Fills an item panel from two sources: the extra amount comes from the member moreItemCount, the
 * icon from the item table row named by the ItemInfo context. onLoaded does the filling once, and
 * Dispose undoes its event registration.
 */
#include "ui/common/PanelItemGet.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/db.h"
#include "ui/base/ExportNode.h"
#include "ui/common/ItemInfo.h"

PanelItemGet::PanelItemGet() {
    bOpenAndCloseAnim = true;
    panelLayer = PANEL_LAYER::UI_TOP;
}

void PanelItemGet::getExportNodeNames() {
    bindExports(*this, *this, "cc_",
                {exportButton(&PanelItemGet::btn_giveup, "btn_giveup", &PanelItemGet::on_click_btn_giveup),
                 exportButton(&PanelItemGet::btn_ad, "btn_ad", &PanelItemGet::on_click_btn_ad),
                 exportField(&PanelItemGet::icon_item, "icon_item"),
                 exportField(&PanelItemGet::moreCoinCount, "moreCoinCount")});
}

void PanelItemGet::onLoaded() {
    // Set before the context check, so the amount appears even when the panel was opened without
    // an ItemInfo.
    if (moreCoinCount) moreCoinCount->setText(std::to_string(moreItemCount));
    const ItemInfo* info = eventData<ItemInfo>(context);
    if (!info) {
        engine::Log::warn("PanelItemGet: opened without an ItemInfo");
        return;
    }
    const db::item_db* row = db::get_item_db(info->itemId);
    // An id with no table row leaves the icon as the layout has it.
    if (!row) return;
    if (icon_item) icon_item->setUrl(row->icon);
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [](const std::any&) {});
}

void PanelItemGet::Dispose() {
    PanelBase::Dispose();
    // Registrations are keyed by this, so one call drops them and the dispatcher keeps no entry
    // for a disposed panel.
    KVEventDispatcher::RemoveEvent(this);
}
