/*
 * Fills up to three skill entries from the id list in the context, and lets OK close the panel
 * once the layout's first controller shows a choice. The choice is only checked here, not passed
 * on to other code.
 */
#include "modes/normal/Panel_JiNengXuanZhe.h"

#include "engine/ui/Button.h"
#include "engine/ui/Controller.h"
#include "framework/core/IEventHander.h"
#include "modes/normal/CustomJiNengItem.h"
#include "ui/base/ExportNode.h"
#include "ui/common/mgrAlert.h"

void Panel_JiNengXuanZhe::getExportNodeNames() {
    bindExports(
        *this, *this, "cc_",
        {exportButton(&Panel_JiNengXuanZhe::buttonOk, "buttonOk", &Panel_JiNengXuanZhe::on_click_buttonOk),
         exportField(&Panel_JiNengXuanZhe::skill1, "skill1"),
         exportField(&Panel_JiNengXuanZhe::skill2, "skill2"),
         exportField(&Panel_JiNengXuanZhe::skill3, "skill3")});
}

void Panel_JiNengXuanZhe::onLoaded() {
    const auto* ids = eventData<std::vector<std::string>>(context);
    CustomJiNengItem* items[] = {skill1, skill2, skill3};
    // A shorter list fills only the entries it has.
    for (size_t i = 0; i < 3 && ids && i < ids->size(); ++i)
        if (items[i]) items[i]->setData((*ids)[i]);
    selectCtrl = resNode ? resNode->getControllerAt(0) : nullptr;
}

void Panel_JiNengXuanZhe::on_click_buttonOk() {
    // Index 0 counts as no choice, and so does a layout without a controller; both bring up the
    // prompt.
    if (selectCtrl && selectCtrl->selectedIndex() != 0)
        close();
    else
        mgrAlert::alertText("请选择一个技能");
}
