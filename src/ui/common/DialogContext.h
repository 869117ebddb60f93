#pragma once
// Context of the yes/no dialog PanelDialog.
#include <functional>
#include <string>

struct DialogContext {
    std::string title;
    std::string desc;
    std::function<void()> onYes;
    std::function<void()> onNo;
    bool bOnlyShowYes = false;
};
