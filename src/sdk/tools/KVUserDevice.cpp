/*
 * Gives the device a lasting id by reading it from storage or creating and saving one, and passes
 * on two config texts.
 */
#include "sdk/tools/KVUserDevice.h"

#include "sdk/core/KVConfig.h"
#include "sdk/core/KVRixa.h"
#include "sdk/tools/KVStorageManager.h"
#include "sdk/tools/KVTools.h"

namespace KVSDK {

void KVUserDevice::Init() {
    std::string stored = KVStorageManager::getStorage(STORAGE_KEY, "");
    // With exceptions off, unparsable text yields a discarded value; that is no object, so the
    // lookup finds nothing and a new id is made.
    Json j = Json::parse(stored, nullptr, false);
    if (auto id = KVTools::getStringValue(&j, "uuid")) {
        _uuid = *id;
        return;
    }
    _uuid = KVTools::generateUUID() + "_" + KVRixa::rixaChannelId();
    Json out = Json::object();
    out["uuid"] = _uuid;
    KVStorageManager::setStorage(STORAGE_KEY, KVTools::dump(out));
}

std::string KVUserDevice::uuid() { return Instance()._uuid; }
std::string KVUserDevice::gameName() { return KVConfig::getStringValue("s_game_name").value_or(""); }
std::string KVUserDevice::gameLanguage() {
    return KVConfig::getStringValue("s_sdk_game_language").value_or("");
}

}  // namespace KVSDK
