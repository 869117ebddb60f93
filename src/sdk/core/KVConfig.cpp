/*
 * Serves settings from one merged JSON object, so a read is a plain lookup. Init loads the package
 * file, trimMergeJsonData lays the remote values over a copy of it, and the static getters read
 * the result through current. The merge is rebuilt from the package data each time, so a key that
 * vanishes from the remote side falls back to its package value.
 */
#include "sdk/core/KVConfig.h"

#include <climits>

#include "sdk/core/KVConstant.h"
#include "sdk/core/KVRixa.h"
#include "sdk/core/KVSDKEventDispatcher.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {

void KVConfig::Init() {
    KVLog::logInfo(TAG, "KVConfig Init");
    // Other listeners, such as the one in KVChannelInfo, read settings during this same event, so
    // the merge has to be renewed before they run.
    KVSDKEventDispatcher::getInstance().on(KVCmd::CMD_SDK_RIXA_DID_CHANGE, INT_MAX,
                                           [this](KVEvent&) { trimMergeJsonData(); });
    auto parsed = KVTools::Readjson(CONFIG_FILE_NAME);
    _localJsonData = parsed && parsed->is_object() ? *parsed : Json::object();
    trimMergeJsonData();
}

bool KVConfig::isProtectedKey(const std::string& key) {
    // The services the SDK itself calls: a remote value must not send its requests elsewhere.
    return key == "s_sdk_rixa_addr" || key == "s_sdk_tallyhub_url" || key == "s_sdk_cdk_url";
}

void KVConfig::trimMergeJsonData() {
    KVLog::logInfo(TAG, "trimMergeJsonData");
    Json copy = _localJsonData;
    // With exceptions turned off, malformed text yields a value that is not an object, and the
    // package settings then stand alone.
    Json remote = Json::parse(KVRixa::mergeJsonString(), nullptr, false);
    if (remote.is_object()) {
        for (auto it = remote.begin(); it != remote.end(); ++it) {
            if (isProtectedKey(it.key())) {
                KVLog::logWarning(TAG, "remote value of the service address " + it.key() + " ignored");
                continue;
            }
            // Only top-level keys are overlaid: package {"a":1,"b":2} with remote {"b":3} gives
            // {"a":1,"b":3}, but a nested object is replaced whole.
            copy[it.key()] = it.value();
        }
    }
    mergeJsonData = std::move(copy);
}

const Json& KVConfig::current() const { return mergeJsonData ? *mergeJsonData : _localJsonData; }

std::optional<std::string> KVConfig::getStringValue(const std::string& key) {
    return KVTools::getStringValue(&Instance().current(), key);
}
int KVConfig::getIntValue(const std::string& key, int def) {
    return KVTools::getIntValue(&Instance().current(), key, def);
}
bool KVConfig::getBoolValue(const std::string& key, bool def) {
    return KVTools::getBoolValue(&Instance().current(), key, def);
}
std::optional<Json> KVConfig::GetJsonData(const std::string& key) {
    const Json* v = KVTools::GetJsonData(&Instance().current(), key);
    return v ? std::optional<Json>(*v) : std::nullopt;
}
std::string KVConfig::localJsonString() { return KVTools::dump(Instance()._localJsonData); }
std::string KVConfig::mergeJsonString() {
    auto& self = Instance();
    return self.mergeJsonData ? KVTools::dump(*self.mergeJsonData) : "{}";
}

void KVConfig::setLocalJsonData(const Json& data) {
    auto& self = Instance();
    self._localJsonData = data.is_object() ? data : Json::object();
    self.trimMergeJsonData();
}

}  // namespace KVSDK
