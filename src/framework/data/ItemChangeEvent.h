#pragma once
// Payload of "ITEM_CHANGE" (sent as ItemChangeEvent*): valid only during the delivery; the add and
// sub events are pooled under the key "ItemChangeEvent".
#include <string>

#include "framework/data/DbRows.h"

struct ItemChangeEvent {
    static inline const std::string POOL_KEY = "ItemChangeEvent";

    std::string uid;
    std::string itemId;
    int count = 0;
    int lastCount = 0;
    int changeCount = 0;
    const db::item_db* itemDb = nullptr;
    int reason = 0;
};
