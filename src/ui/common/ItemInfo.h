#pragma once
// Context of PanelItemGet.
#include <string>

struct ItemInfo {
    std::string itemId;
    int count = 0;
    std::string reason;
};
