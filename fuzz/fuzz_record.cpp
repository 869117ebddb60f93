// The save record's text: decoding never throws or crashes, and what decodes survives a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "framework/data/FileRecord.h"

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
    FileRecord::reset();
    return 0;
}
