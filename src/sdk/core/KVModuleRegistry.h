/*
 * Maps full class names to factories, each call of a registerModule factory giving a new instance
 * owned by the caller.
 */
#pragma once
// Module classes by full name ("KVSDK.Modules.N.N"); the loader finds modules only through it.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "sdk/core/KVModuleBase.h"

namespace KVSDK {

class KVModuleRegistry {
  public:
    using Factory = std::function<std::unique_ptr<KVModuleBase>()>;
    // Registration and lookup must both build the key here: "KVModuleCDK" becomes
    // "KVSDK.Modules.KVModuleCDK.KVModuleCDK".
    static std::string fullName(const std::string& simpleName) {
        return "KVSDK.Modules." + simpleName + "." + simpleName;
    }
    static void registerClass(const std::string& fullName, Factory factory);
    template <typename T>
    static void registerModule(const std::string& simpleName) {
        registerClass(fullName(simpleName), [] { return std::unique_ptr<KVModuleBase>(new T()); });
    }
    static const Factory* find(const std::string& fullName);
    static void unregister(const std::string& fullName);

  private:
    static std::map<std::string, Factory>& table();
};

}  // namespace KVSDK
