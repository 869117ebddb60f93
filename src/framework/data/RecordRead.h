#pragma once
// Lenient reads of saved records on top of the record rules (RecordValue.h): a number
// may be stored as text; amounts are clamped into their range and the clamp is noted.
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "framework/data/RecordValue.h"

namespace RecordRead {

// A whole number of any size from a JSON number or its text; nothing for anything else.
inline std::optional<int64_t> integer(const nlohmann::ordered_json& v) {
    int64_t n = 0;
    std::string note;
    if (!recordvalue::readWhole(v, INT64_MIN, INT64_MAX, n, note)) return std::nullopt;
    return n;
}
inline std::optional<int64_t> integer(const std::string& text) { return integer(nlohmann::ordered_json(text)); }

// A flag from a JSON boolean or its text.
inline std::optional<bool> flag(const nlohmann::ordered_json& v) {
    bool b = false;
    if (!recordvalue::readFlag(v, b)) return std::nullopt;
    return b;
}

// v clamped into lo..hi; clamped says whether it changed.
inline int clampInt(int64_t v, int lo, int hi, bool* clamped = nullptr) {
    int64_t c = v < lo ? lo : (v > hi ? hi : v);
    if (clamped) *clamped = c != v;
    return static_cast<int>(c);
}

}  // namespace RecordRead
