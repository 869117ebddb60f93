/*
 * Copies the caller's DialogContext when loaded, shows its text and answers with one of its two
 * actions. Without a context it logs a warning and closes at once.
 */
#include "ui/common/PanelDialog.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/IEventHander.h"
#include "ui/base/ExportNode.h"

PanelDialog::PanelDialog() {
    bOpenAndCloseAnim = true;
    panelLayer = PANEL_LAYER::UI_TOP;
}

void PanelDialog::getExportNodeNames() {
    bindExports(*this, *this, "cc_",
                {exportField(&PanelDialog::text_desc, "text_desc"),
                 exportButton(&PanelDialog::button_no, "button_no", &PanelDialog::on_click_button_no),
                 exportButton(&PanelDialog::button_yes, "button_yes", &PanelDialog::on_click_button_yes)});
}

void PanelDialog::onLoaded() {
    const DialogContext* c = eventData<DialogContext>(context);
    if (!c) {
        engine::Log::warn("PanelDialog: opened without a DialogContext; closing");
        // Drops any context of an earlier opening, so no old action can run.
        ctx.reset();
        close(true);
        return;
    }
    ctx = *c;
    if (text_desc) text_desc->setText(ctx->desc);
    if (button_no) button_no->setVisible(!ctx->bOnlyShowYes);
}

void PanelDialog::on_click_button_yes() {
    // Copied before close and run after it, so the action doesn't depend on ctx. Without a
    // context, or with an empty action, the button just closes.
    auto action = ctx ? ctx->onYes : nullptr;
    close(false);
    if (action) action();
}

void PanelDialog::on_click_button_no() {
    auto action = ctx ? ctx->onNo : nullptr;
    close(false);
    if (action) action();
}
