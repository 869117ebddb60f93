#pragma once
// A record for the item tip icon.
#include <string>

struct ViewTipIconContext {
    std::string itemId;
    int amount = 0;
};
