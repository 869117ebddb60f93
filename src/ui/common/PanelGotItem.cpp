/*
 * Shows the amount from the context it was opened with and hands control back to the opener on
 * close; without a context it shows "+0" and calls nothing.
 */
#include "ui/common/PanelGotItem.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/IEventHander.h"
#include "ui/base/ExportNode.h"

void PanelGotItem::getExportNodeNames() {
    bindExports(*this, *this, "CC_",
                {exportButton(&PanelGotItem::buttonClose, "buttonClose", &PanelGotItem::on_click_buttonClose),
                 exportField(&PanelGotItem::labelName, "labelName"),
                 exportField(&PanelGotItem::labelCount, "labelCount")});
}

void PanelGotItem::onLoaded() {
    const auto* c = eventData<PanelGotItemContext>(context);
    if (labelCount) labelCount->setText("+" + std::to_string(c ? c->count : 0));
}

void PanelGotItem::on_click_buttonClose() {
    const auto* c = eventData<PanelGotItemContext>(context);
    // Copied before close() because c points into this panel's context, which may not outlive the
    // closing.
    auto cb = c ? c->cb : nullptr;
    close();
    if (cb) cb();
}
