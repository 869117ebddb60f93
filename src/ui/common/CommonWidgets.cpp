/*
 * Ties four package item URLs to the widget classes that stand behind them, so it has to run
 * before those items are created as their classes.
 */
#include "ui/common/CommonWidgets.h"

#include "ui/base/RegisterFui.h"
#include "ui/common/CustomJoyStick.h"
#include "ui/common/CustomMaskLoader.h"
#include "ui/common/CustomScoreBar.h"
#include "ui/common/CustomTryPlayWechat.h"

void registerCommonWidgets() {
    RegisterFui::provide<CustomTryPlayWechat>("ui://channel/CustomTryPlayWechat");
    RegisterFui::provide<CustomJoyStick>("ui://main/CustomJoyStick");
    RegisterFui::provide<CustomMaskLoader>("ui://main/CustomMaskLoader");
    RegisterFui::provide<CustomScoreBar>("ui://main/CustomScoreBar");
}
