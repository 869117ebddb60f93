#pragma once
// The storage delegate behind KVStorageManager: SDK key/value entries and the game's files.
#include <functional>
#include <optional>
#include <string>

namespace KVSDK {

class KVStorageInterface {
  public:
    using ReadAction = std::function<void(const std::optional<std::string>&)>;
    virtual ~KVStorageInterface() = default;
    virtual std::optional<std::string> hook_getStorage(const std::string& key) = 0;
    virtual bool hook_setStorage(const std::string& key, const std::string& data) = 0;
    virtual void hook_readFile(const std::string& file, ReadAction action) = 0;
    virtual bool hook_writeFile(const std::string& file, const std::string& data) = 0;
    virtual void hook_deleteFile(const std::string& file) = 0;
};

}  // namespace KVSDK
