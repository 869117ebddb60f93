#pragma once
// Regeneration state of one item, saved under "aotu_increase_data".
#include <cstdint>
#include <limits>

#include "framework/data/RecordValue.h"
#include "framework/services/SdkRecord.h"

struct AutoIncreaseData {
    int64_t time = 0;  // start of the current period, Tools::nowSecond scale
    int added = 0;     // extra amount per period
};
SDK_RECORD(AutoIncreaseData, time, added)

// The saved entry: an object of whole numbers (text too), never negative.
inline bool readEntry(const nlohmann::ordered_json& v, AutoIncreaseData& out, std::string& why,
                      std::string& note) {
    if (!v.is_object()) {
        why = "not an object: " + recordvalue::brief(v);
        return false;
    }
    if (const auto* t = recordvalue::member(v, "time");
        t && !recordvalue::readWhole(*t, 0, std::numeric_limits<int64_t>::max(), out.time, note)) {
        why = "time is not a whole number: " + recordvalue::brief(*t);
        return false;
    }
    if (const auto* a = recordvalue::member(v, "added");
        a && !recordvalue::readWhole(*a, 0, recordvalue::kIntMax, out.added, note)) {
        why = "added is not a whole number: " + recordvalue::brief(*a);
        return false;
    }
    return true;
}
