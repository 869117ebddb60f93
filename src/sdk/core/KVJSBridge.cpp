/*
 * Turns JSON messages from the script host into calls of registered C++ callbacks. startWork
 * creates the single bridge and connects it to the host, add files a callback under a new key, and
 * recieveFromJS looks the key up, checks the values and runs the action. A message that fails a
 * check is logged and dropped, and its callback stays registered. reset disconnects the host and
 * discards all registrations.
 */
#include "sdk/core/KVJSBridge.h"

#include <climits>

#include "engine/host/HostInterop.h"
#include "sdk/tools/KVLog.h"

using KVSDK::Json;
using KVSDK::KVLog;

KVJSBridge* KVJSBridge::Instance = nullptr;

void KVJSBridge::startWork() {
    KVLog::logInfo(TAG, "startWork");
    if (Instance) return;
    Instance = new KVJSBridge();
    // The script host reaches the registry as the message "recieveFromJS" to the object "KVJSBridge".
    engine::HostInterop::setReceiver("KVJSBridge", "recieveFromJS", [](const std::string& text) {
        if (Instance) Instance->recieveFromJS(text);
    });
}

void KVJSBridge::reset() {
    if (Instance) engine::HostInterop::removeReceiver("KVJSBridge", "recieveFromJS");
    delete Instance;
    Instance = nullptr;
}

std::string KVJSBridge::add(std::vector<ArgType> params, std::function<void(const std::vector<Json>&)> action,
                            bool allTime) {
    startWork();
    // The counter belongs to the instance, so after reset the keys begin again at
    // "KVJSBridge_key:1". A key kept from before could then name a different callback.
    std::string key = "KVJSBridge_key:" + std::to_string(++Instance->code);
    Instance->callBackDic[key] = JSBridgeItem{key, allTime, std::move(params), std::move(action)};
    return key;
}

void KVJSBridge::removeCallback(const std::string& key) {
    if (Instance) Instance->callBackDic.erase(key);
}

void KVJSBridge::recieveFromJS(const std::string& jsonStr) {
    Json msg = Json::parse(jsonStr, nullptr, false);
    std::string key = KVSDK::KVTools::getStringValue(&msg, "key").value_or("");
    auto it = callBackDic.find(key);
    if (it == callBackDic.end()) {
        KVLog::logWarning(TAG, "recieveFromJS not contain key:" + key);
        return;
    }
    const Json* values = KVSDK::KVTools::GetJsonData(&msg, "values");
    if (!values || !values->is_array()) {
        KVLog::logWarning(TAG, "recieveFromJS values:" + key);
        return;
    }
    std::vector<Json> args(values->begin(), values->end());
    // Copied, because the map entry may be erased below or by the action itself while it runs.
    JSBridgeItem item = it->second;
    if (args.size() != item.params.size()) {
        KVLog::logWarning(TAG, "args size not matching:" + key);
        return;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const Json& v = args[i];
        ArgType want = item.params[i];
        bool ok;
        if (v.is_null()) {
            ok = want == ArgType::Text;  // a null stands only for a missing text
        } else if (v.is_string()) {
            ok = want == ArgType::Text;
        } else if (v.is_boolean()) {
            ok = want == ArgType::Bool;
        } else if (v.is_number_float()) {
            ok = want == ArgType::Double;
        } else if (v.is_number_integer()) {
            // The value alone decides the width: 2147483647 counts as Int32 and 2147483648 as
            // Int64. Unsigned values are compared as unsigned, since a very large one would turn
            // negative if read as int64_t.
            bool fits32 = v.is_number_unsigned()
                              ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                              : (v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX);
            ok = want == (fits32 ? ArgType::Int32 : ArgType::Int64);
        } else {
            ok = false;
        }
        if (!ok) {
            KVLog::logWarning(TAG, "args type not matching:" + KVSDK::KVTools::dump(v));
            return;
        }
    }
    // Erased before the call, so a message that arrives while the action runs cannot trigger a
    // one-time callback again.
    if (!item.allTime) callBackDic.erase(key);
    item.action(args);
}
