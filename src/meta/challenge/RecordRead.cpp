/*
 * Turns loosely typed JSON values and text into whole numbers and flags, with nullopt for what
 * does not fit. The JSON overload of integer handles the number kinds itself and hands strings to
 * the text overload; clampInt narrows a 64-bit value to an int range.
 */
#include "meta/challenge/RecordRead.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace RecordRead {

std::optional<int64_t> integer(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll sets errno only on failure, so a stale ERANGE would reject a good number.
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    // The whole text must be used up: "12x" fails on *end, and " 12" fails on the isspace test,
    // because strtoll itself skips leading space.
    if (end == begin || *end != '\0' || errno == ERANGE || std::isspace(static_cast<unsigned char>(*begin)))
        return std::nullopt;
    return static_cast<int64_t>(v);
}

std::optional<int64_t> integer(const nlohmann::ordered_json& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
        }
        return v.get<int64_t>();
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
        // Casting a double beyond the int64_t range is undefined; 9.2e18 lies just under 2^63, so
        // what reaches the cast fits.
        if (d >= 9.2e18) return INT64_MAX;
        if (d <= -9.2e18) return INT64_MIN;
        return static_cast<int64_t>(d);
    }
    if (v.is_string()) return integer(v.get<std::string>());
    return std::nullopt;
}

std::optional<bool> flag(const nlohmann::ordered_json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) {
        auto n = v.get<int64_t>();
        if (n == 0 || n == 1) return n == 1;
        return std::nullopt;
    }
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        if (s == "true" || s == "1") return true;
        if (s == "false" || s == "0") return false;
    }
    return std::nullopt;
}

int clampInt(int64_t v, int lo, int hi, bool* clamped) {
    int64_t c = std::clamp<int64_t>(v, lo, hi);
    if (clamped) *clamped = c != v;
    return static_cast<int>(c);
}

}  // namespace RecordRead
