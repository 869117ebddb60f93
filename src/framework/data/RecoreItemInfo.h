#pragma once
// One bag entry of the item store, saved under "items_data".
#include "framework/data/RecordValue.h"
#include "framework/services/SdkRecord.h"

struct RecoreItemInfo {
    int amount = 0;
    bool bRepeated = false;
};
SDK_RECORD(RecoreItemInfo, amount, bRepeated)

// The saved entry: an object; an amount is a whole number (text too), clamped to 0..2147483647.
inline bool readEntry(const nlohmann::ordered_json& v, RecoreItemInfo& out, std::string& why, std::string& note) {
    if (!v.is_object()) {
        why = "not an object: " + recordvalue::brief(v);
        return false;
    }
    if (const auto* a = recordvalue::member(v, "amount");
        a && !recordvalue::readWhole(*a, 0, recordvalue::kIntMax, out.amount, note)) {
        why = "amount is not a whole number: " + recordvalue::brief(*a);
        return false;
    }
    if (const auto* r = recordvalue::member(v, "bRepeated"); r && !recordvalue::readFlag(*r, out.bRepeated))
        note += (note.empty() ? "" : ", ") + std::string("bRepeated ") + recordvalue::brief(*r) + " read as false";
    return true;
}
