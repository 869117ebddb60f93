// The save record's text: decoding never throws or crashes, what decodes survives a round trip, and
// every value read as a manager's record map (items, regeneration, advertisement counts) loads or is
// skipped entry by entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "framework/data/AutoIncreaseData.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordMap.h"
#include "framework/data/RecoreItemInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto doc = FileRecord::decodeData(text);
    if (!doc) return 0;
    // A record that decoded once encodes back into one that decodes again.
    FileRecord::reset();
    for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.value().is_string()) FileRecord::setData(it.key(), it.value().get<std::string>());
    std::string again = FileRecord::encodeData();
    if (!FileRecord::decodeData(again)) std::abort();
    nlohmann::ordered_map<std::string, RecoreItemInfo> items;
    nlohmann::ordered_map<std::string, AutoIncreaseData> regen;
    nlohmann::ordered_map<std::string, int> counts;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        RecordMap::load(it.key(), items, "fuzz");
        RecordMap::load(it.key(), regen, "fuzz");
        RecordMap::load(it.key(), counts, "fuzz");
        for (const auto& [id, v] : items)
            if (v.amount < 0) std::abort();
        for (const auto& [id, v] : counts)
            if (v < 0) std::abort();
    }
    FileRecord::reset();
    return 0;
}
