#pragma once
// The storage delegate behind KVStorageManager: SDK key/value entries and the game's files.
#include <functional>
#include <optional>
#include <string>

#include "engine/io/DataFolder.h"

namespace KVSDK {

class KVStorageInterface {
  public:
    using ReadAction = std::function<void(const std::optional<std::string>&)>;
    virtual ~KVStorageInterface() = default;
    virtual std::optional<std::string> hook_getStorage(const std::string& key) = 0;
    virtual bool hook_setStorage(const std::string& key, const std::string& data) = 0;
    virtual void hook_readFile(const std::string& file, ReadAction action) = 0;
    // A game file read that tells a missing file from an unreadable one; delegates that cannot
    // tell report every "none" as missing.
    using CheckedReadAction = std::function<void(const engine::ReadResult&)>;
    virtual void hook_readFileChecked(const std::string& file, CheckedReadAction action) {
        hook_readFile(file, [action](const std::optional<std::string>& text) {
            engine::ReadResult r;
            if (text) {
                r.status = engine::ReadResult::Status::Found;
                r.text = *text;
            }
            if (action) action(r);
        });
    }
    virtual bool hook_writeFile(const std::string& file, const std::string& data) = 0;
    virtual void hook_deleteFile(const std::string& file) = 0;
};

}  // namespace KVSDK
