#pragma once
// The default storage: key/value entries as files in "kvsdk", game files in "game" of the data folder.
#include "sdk/tools/KVStorageInterface.h"

namespace KVSDK {

class KVCacheStorage : public KVStorageInterface {
  public:
    std::optional<std::string> hook_getStorage(const std::string& key) override;
    bool hook_setStorage(const std::string& key, const std::string& data) override;
    void hook_readFile(const std::string& file, ReadAction action) override;
    void hook_readFileChecked(const std::string& file, CheckedReadAction action) override;
    bool hook_writeFile(const std::string& file, const std::string& data) override;
    void hook_deleteFile(const std::string& file) override;
};

}  // namespace KVSDK
