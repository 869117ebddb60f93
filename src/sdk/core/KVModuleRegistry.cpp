/*
 * Keeps the factories in one map built on first use, so registration during static initialization
 * finds it ready; registering a name again replaces its factory.
 */
#include "sdk/core/KVModuleRegistry.h"

namespace KVSDK {

std::map<std::string, KVModuleRegistry::Factory>& KVModuleRegistry::table() {
    static std::map<std::string, Factory> t;
    return t;
}

void KVModuleRegistry::registerClass(const std::string& fullName, Factory factory) {
    table()[fullName] = std::move(factory);
}

const KVModuleRegistry::Factory* KVModuleRegistry::find(const std::string& fullName) {
    auto it = table().find(fullName);
    // The pointer refers into the map and dies with unregister.
    return it == table().end() ? nullptr : &it->second;
}

void KVModuleRegistry::unregister(const std::string& fullName) { table().erase(fullName); }

}  // namespace KVSDK
