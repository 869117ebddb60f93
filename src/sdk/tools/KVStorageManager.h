#pragma once
// The one storage front of the SDK: forwards to a replaceable delegate (the default KVCacheStorage;
// a channel module may install its own once).
#include <memory>
#include <optional>
#include <string>

#include "sdk/tools/KVSingleton.h"
#include "sdk/tools/KVStorageInterface.h"

namespace KVSDK {

class KVStorageManager : public KVSingleton<KVStorageManager> {
  public:
    static inline const std::string TAG = "Tools/KVStorageManager";
    KVStorageManager();

    static std::string getStorage(const std::string& key, const std::string& def);
    static bool setStorage(const std::string& key, const std::string& value);
    static void readFile(const std::string& file, KVStorageInterface::ReadAction action);
    static void readFileChecked(const std::string& file, KVStorageInterface::CheckedReadAction action);
    static bool writeFile(const std::string& file, const std::string& data);
    static void deleteFile(const std::string& file);
    // Installs a delegate (not owned) while the default is in place; later installs are ignored.
    static void setStorageDelegate(KVStorageInterface* delegate, const std::string& className);
    static KVStorageInterface* storageDelegate();

  private:
    std::unique_ptr<KVStorageInterface> default_;
    KVStorageInterface* delegate_ = nullptr;
};

}  // namespace KVSDK
