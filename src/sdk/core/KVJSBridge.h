/*
 * Lets callbacks with differing parameter lists share one map by wrapping each in a function that
 * takes a vector of JSON values. registerCallback records a type tag per parameter, recieveFromJS
 * compares the tags with the message, and call then converts the values and passes them on as
 * arguments. call checks neither count nor type itself, so it relies on that comparison having
 * passed.
 */
#pragma once
// The receiving end for a script host: callbacks registered under generated keys, called back with
// a JSON {"key": text, "values": array} whose values must match the callback's parameter types.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "sdk/tools/KVTools.h"

class KVJSBridge {
  public:
    static inline const std::string TAG = "KVJSBridge";
    enum class ArgType { Text, Int32, Int64, Double, Bool };

    struct JSBridgeItem {
        std::string key;
        bool allTime = false;
        std::vector<ArgType> params;
        std::function<void(const std::vector<KVSDK::Json>&)> action;
    };

    static KVJSBridge* Instance;
    static void startWork();
    static void reset();

    template <typename... Args>
    static std::string registerCallback(std::function<void(Args...)> action, bool allTime) {
        // The tags keep the parameter order: a callback taking std::string and int gives {Text,
        // Int32}, and one without parameters gives an empty list that matches only an empty
        // "values" array.
        std::vector<ArgType> params = {argType<Args>()...};
        auto invoke = [action](const std::vector<KVSDK::Json>& v) {
            call(action, v, std::index_sequence_for<Args...>{});
        };
        return add(std::move(params), std::move(invoke), allTime);
    }
    static void removeCallback(const std::string& key);
    void recieveFromJS(const std::string& jsonStr);
    size_t size() const { return callBackDic.size(); }

  private:
    template <typename T>
    static ArgType argType() {
        if constexpr (std::is_same_v<T, std::string>)
            return ArgType::Text;
        else if constexpr (std::is_same_v<T, int>)
            return ArgType::Int32;
        else if constexpr (std::is_same_v<T, int64_t>)
            return ArgType::Int64;
        else if constexpr (std::is_same_v<T, double>)
            return ArgType::Double;
        else {
            // The type is compared exactly as written, so a const std::string& parameter is
            // refused at compile time too; callbacks must take plain values.
            static_assert(std::is_same_v<T, bool>, "unsupported parameter type");
            return ArgType::Bool;
        }
    }
    template <typename T>
    static T convert(const KVSDK::Json& v) {
        // Null passes the earlier check for text parameters only, so here it becomes an empty
        // string.
        if (v.is_null()) return T{};
        return v.get<T>();
    }
    template <typename... Args, size_t... I>
    static void call(const std::function<void(Args...)>& f, const std::vector<KVSDK::Json>& v,
                     std::index_sequence<I...>) {
        // The index sequence pairs each parameter with the value at the same position, so v needs
        // at least as many elements as there are parameters.
        f(convert<std::decay_t<Args>>(v[I])...);
    }
    static std::string add(std::vector<ArgType> params,
                           std::function<void(const std::vector<KVSDK::Json>&)> action, bool allTime);
    int code = 0;
    std::map<std::string, JSBridgeItem> callBackDic;
};
