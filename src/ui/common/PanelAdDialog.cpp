/*
 * Offers an advertisement and waits for the success message that carries the same advName as its
 * context. Yes only starts the caller's action, and onMsgAdvShow closes the panel later; no closes
 * at once. The listener is added after the context check and removed in Dispose, because it
 * captures this.
 */
#include "ui/common/PanelAdDialog.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/services/SdkStruct.h"
#include "ui/base/ExportNode.h"

PanelAdDialog::PanelAdDialog() {
    bOpenAndCloseAnim = true;
    panelLayer = PANEL_LAYER::UI_TOP;
    panelStyle = PANEL_STYLE::DIALOG;
}

void PanelAdDialog::getExportNodeNames() {
    bindExports(
        *this, *this, "cc_",
        {exportField(&PanelAdDialog::text_desc, "text_desc"),
         exportButton(&PanelAdDialog::button_no, "button_no", &PanelAdDialog::on_click_button_no),
         exportButton(&PanelAdDialog::button_yes, "button_yes", &PanelAdDialog::on_click_button_yes)});
}

void PanelAdDialog::onLoaded() {
    const PanelAdDialogContext* c = eventData<PanelAdDialogContext>(context);
    if (!c) {
        engine::Log::warn("PanelAdDialog: opened without a PanelAdDialogContext; closing");
        close(true);
        return;
    }
    ctx = *c;
    if (text_desc) text_desc->setText(ctx->desc);
    KVEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this,
                                     [this](const std::any& e) { onMsgAdvShow(e); });
}

void PanelAdDialog::onMsgAdvShow(const std::any& e) {
    const AdvUserData* d = eventData<AdvUserData>(e);
    if (!d) {
        // The message may carry AdvUserData by pointer instead of by value; both are accepted.
        if (auto* const* p = std::any_cast<AdvUserData*>(&e)) d = *p;
    }
    // Success of another advertisement point leaves this dialog open.
    if (d && ctx && d->advName == ctx->advName) close(false);
}

void PanelAdDialog::on_click_button_yes() {
    if (ctx && ctx->onYes) ctx->onYes();
}

void PanelAdDialog::on_click_button_no() {
    // Copied first, so the action can still run whatever close does to ctx.
    auto action = ctx ? ctx->onNo : nullptr;
    close(false);
    if (action) action();
}

void PanelAdDialog::Dispose() {
    PanelBase::Dispose();
    KVEventDispatcher::RemoveEvent(this);
}
