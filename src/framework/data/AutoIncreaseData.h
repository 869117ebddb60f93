#pragma once
// Regeneration state of one item, saved under "aotu_increase_data".
#include <cstdint>

#include "framework/services/SdkRecord.h"

struct AutoIncreaseData {
    int64_t time = 0;  // start of the current period, Tools::nowSecond scale
    int added = 0;     // extra amount per period
};
SDK_RECORD(AutoIncreaseData, time, added)
