/*
 * Shows an item's icon and amount for as long as one transition lasts. onCreate starts the
 * transition, whose end disposes the view, and fillData supplies the content once the nodes are
 * bound.
 */
#include "ui/common/ViewTipIcon.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Transition.h"
#include "framework/data/db.h"
#include "ui/base/ExportNode.h"

void ViewTipIcon::getExportNodeNames() {
    bindExports(
        *this, *this, "CC_",
        {exportField(&ViewTipIcon::comNode, "comNode"), exportField(&ViewTipIcon::loaderIcon, "loaderIcon"),
         exportField(&ViewTipIcon::labelAmount, "labelAmount")});
}

void ViewTipIcon::onCreate() {
    engine::WeakRef<ViewTipIcon> self(this);
    engine::ui::Transition* in = resNode ? resNode->getTransition("in") : nullptr;
    if (!in) return;
    in->play([self] {
        if (self) self->Dispose();
    });
}

void ViewTipIcon::fillData(const std::string& itemId, int amount) {
    // The sign is written apart from the absolute value: -3 gives "-3", 5 gives "+5" and 0 gives
    // "+0".
    if (labelAmount) labelAmount->setText(engine::str(amount < 0 ? "-" : "+", std::abs(amount)));
    const db::item_db* row = db::get_item_db(itemId);
    // With an unknown item the amount is already set and only the icon stays unset.
    if (!row) {
        engine::Log::warn("ViewTipIcon: no item_db row " + itemId);
        return;
    }
    if (loaderIcon) loaderIcon->setUrl(row->icon);
}
