#pragma once
// JSON mapping of the bridge records: fields written in declaration order (null as null); reading
// ignores unknown keys and leaves missing or mistyped members at their defaults.
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace sdkjson {
using Json = nlohmann::ordered_json;

template <typename T>
void put(Json& j, const char* key, const T& value) {
    j[key] = value;
}
template <typename T>
void put(Json& j, const char* key, const std::optional<T>& value) {
    if (value)
        j[key] = *value;
    else
        j[key] = nullptr;
}

template <typename T>
void get(const Json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    try {
        out = it->template get<T>();
    } catch (const std::exception&) {
        // a member of another type keeps the default
    }
}
template <typename T>
void get(const Json& j, const char* key, std::optional<T>& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    try {
        out = it->template get<T>();
    } catch (const std::exception&) {
    }
}
inline void get(const Json& j, const char* key, Json& out) {
    auto it = j.find(key);
    if (it != j.end()) out = *it;
}
inline void requireObject(const Json& j, const char* type) {
    if (!j.is_object()) throw std::runtime_error(std::string(type) + " expects a JSON object");
}
}  // namespace sdkjson

#define SDK_RECORD_PUT(f) ::sdkjson::put(j, #f, o.f);
#define SDK_RECORD_GET(f) ::sdkjson::get(j, #f, o.f);
// Declares to_json/from_json for a record; list the fields in declaration order.
#define SDK_RECORD(Type, ...)                                                  \
    inline void to_json(nlohmann::ordered_json& j, const Type& o) {            \
        j = nlohmann::ordered_json::object();                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SDK_RECORD_PUT, __VA_ARGS__)) \
    }                                                                          \
    inline void from_json(const nlohmann::ordered_json& j, Type& o) {          \
        ::sdkjson::requireObject(j, #Type);                                    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SDK_RECORD_GET, __VA_ARGS__)) \
    }
