#pragma once
// Lenient reads of the values inside a record map entry: a number given as text is that number,
// and a value beyond the field's range is clamped with a note, never wrapped.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace recordvalue {
using Json = nlohmann::ordered_json;

// A short form of a value for log lines (never a deep or long dump).
inline std::string brief(const Json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "a list";
    std::string d = v.dump();
    return d.size() > 40 ? d.substr(0, 40) + "..." : d;
}

// Reads a whole number into [lo, hi]. False (out unchanged) when v is no number; a clamp adds to note.
inline bool readWhole(const Json& v, int64_t lo, int64_t hi, int64_t& out, std::string& note) {
    int64_t n = 0;
    bool clamped = false;
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        clamped = u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        n = clamped ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
        n = v.get<int64_t>();
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return false;
        clamped = d >= 9.2e18 || d <= -9.2e18;
        n = clamped ? (d > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min())
                    : static_cast<int64_t>(d);
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        const char* b = s.data();
        const char* e = b + s.size();
        if (b != e && *b == '+') ++b;
        auto [p, ec] = std::from_chars(b, e, n);
        if (b == e || p != e) return false;
        if (ec == std::errc::result_out_of_range) {
            clamped = true;
            n = s[0] == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        } else if (ec != std::errc()) {
            return false;
        }
    } else {
        return false;
    }
    if (n < lo || n > hi) clamped = true;
    if (clamped) {
        int64_t c = n < lo ? lo : (n > hi ? hi : n);
        note += (note.empty() ? "" : ", ") + brief(v) + " clamped to " + std::to_string(c);
        n = c;
    }
    out = n;
    return true;
}

template <typename I>
bool readWhole(const Json& v, int64_t lo, int64_t hi, I& out, std::string& note) {
    int64_t n = 0;
    if (!readWhole(v, lo, hi, n, note)) return false;
    out = static_cast<I>(n);
    return true;
}

// A flag: true/false, or their text forms.
inline bool readFlag(const Json& v, bool& out) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s == "true" || s == "True") return out = true, true;
        if (s == "false" || s == "False") return out = false, true;
    }
    return false;
}

// The member key of an object entry, when present and not null.
inline const Json* member(const Json& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() || it->is_null() ? nullptr : &*it;
}

constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

// A count (amounts, shown counts) is never negative.
inline bool readEntry(const Json& v, int& out, std::string& why, std::string& note) {
    if (readWhole(v, 0, kIntMax, out, note)) return true;
    why = "not a whole number: " + brief(v);
    return false;
}
// A text value (ids, names).
inline bool readEntry(const Json& v, std::string& out, std::string& why, std::string&) {
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    why = "not a text: " + brief(v);
    return false;
}
}  // namespace recordvalue
