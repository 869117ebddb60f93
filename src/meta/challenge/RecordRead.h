#pragma once
// Lenient readers for the challenge records: a number may be stored as text, amounts outside their
// range are clamped (the caller logs), anything else reads as absent.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace RecordRead {

// A whole number from a JSON number or its decimal text.
std::optional<int64_t> integer(const nlohmann::ordered_json& v);
// A whole decimal text (no sign of junk around it).
std::optional<int64_t> integer(const std::string& text);
// A flag from a JSON boolean, 0/1, or "true"/"false" in any case.
std::optional<bool> flag(const nlohmann::ordered_json& v);
// v clamped to lo..hi; clamped tells whether it changed.
int clampInt(int64_t v, int lo, int hi, bool* clamped = nullptr);

}  // namespace RecordRead
