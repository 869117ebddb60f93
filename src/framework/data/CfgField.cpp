/*
 * Turns single JSON values into configuration column types and logs the ones that do not fit.
 * cfgReadRow picks a cfgRead overload by the member's type. The helpers in the anonymous namespace
 * do most of the checking, and readList applies the same helpers to the elements of an array. Each
 * overload sets `why` before it tests the value, so the text is ready for cfgReportBadMember when
 * the result is false.
 */
#include "framework/data/CfgField.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace db {

namespace {

bool readInt(const nlohmann::ordered_json& v, cfg_int& out) {
    if (v.is_number_integer()) {
        // Unsigned values above the signed range do not fit either.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            // Compared at full width before narrowing: 2147483648 is refused here, while a cast
            // made first could turn it negative.
            if (u > static_cast<uint64_t>(std::numeric_limits<cfg_int>::max())) return false;
            out = static_cast<cfg_int>(u);
            return true;
        }
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<cfg_int>::min() || i > std::numeric_limits<cfg_int>::max()) return false;
        out = static_cast<cfg_int>(i);
        return true;
    }
    // A whole number written with a fraction part ("3.0") still names an integer.
    if (v.is_number_float()) {
        double d = v.get<double>();
        // trunc refuses 3.5, and NaN too because NaN differs from itself. Infinity passes that
        // test but fails the range. Both checks must come before the cast, which is undefined for
        // a double out of range.
        if (std::trunc(d) != d || d < std::numeric_limits<cfg_int>::min() ||
            d > std::numeric_limits<cfg_int>::max())
            return false;
        out = static_cast<cfg_int>(d);
        return true;
    }
    return false;
}

template <typename T, typename ReadOne>
bool readList(const nlohmann::ordered_json& v, std::vector<T>& out, ReadOne one) {
    if (!v.is_array()) return false;
    // Collected aside, so one bad element, as in [1, "x", 3], rejects the whole list and leaves
    // `out` as it was.
    std::vector<T> items;
    items.reserve(v.size());
    for (const auto& e : v) {
        T item{};
        if (!one(e, item)) return false;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}

bool readFloat(const nlohmann::ordered_json& v, cfg_float& out) {
    // Whole numbers count as well: 2 reads as 2.0f.
    if (!v.is_number()) return false;
    out = v.get<float>();
    return true;
}

bool readText(const nlohmann::ordered_json& v, cfg_text& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

}  // namespace

bool cfgRead(const nlohmann::ordered_json& v, cfg_int& out, const char*& why) {
    why = "an integer";
    return readInt(v, out);
}

bool cfgRead(const nlohmann::ordered_json& v, cfg_float& out, const char*& why) {
    why = "a number";
    return readFloat(v, out);
}

bool cfgRead(const nlohmann::ordered_json& v, cfg_bool& out, const char*& why) {
    why = "true or false";
    // 0 and 1 are numbers in JSON, not booleans, so they are refused.
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool cfgRead(const nlohmann::ordered_json& v, cfg_text& out, const char*& why) {
    why = "a string";
    return readText(v, out);
}

bool cfgRead(const nlohmann::ordered_json& v, cfg_ints& out, const char*& why) {
    why = "a list of integers";
    return readList(v, out, readInt);
}

bool cfgRead(const nlohmann::ordered_json& v, cfg_floats& out, const char*& why) {
    why = "a list of numbers";
    return readList(v, out, readFloat);
}

bool cfgRead(const nlohmann::ordered_json& v, cfg_texts& out, const char*& why) {
    why = "a list of strings";
    return readList(v, out, readText);
}

void cfgReportBadMember(const std::string& table, const std::string& key, const char* column,
                        const char* why) {
    engine::Log::warn(
        engine::str("cfg ", table, "[", key, "].", column, ": expected ", why, ", read as default"));
}

}  // namespace db
