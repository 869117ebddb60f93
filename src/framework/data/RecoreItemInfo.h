#pragma once
// One bag entry of the item store, saved under "items_data".
#include "framework/services/SdkRecord.h"

struct RecoreItemInfo {
    int amount = 0;
    bool bRepeated = false;
};
SDK_RECORD(RecoreItemInfo, amount, bRepeated)
