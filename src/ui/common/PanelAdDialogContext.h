#pragma once
// Context of the advertisement-offer dialog PanelAdDialog.
#include <functional>
#include <string>

struct PanelAdDialogContext {
    std::string desc;
    std::string advName;
    std::function<void()> onYes;
    std::function<void()> onNo;
};
