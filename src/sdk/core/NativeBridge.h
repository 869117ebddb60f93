#pragma once
// The in-process backend of the SDK middleware: commands go to the SDK core, files to SDK storage
// (the game's files lie in the folder "game" of the data folder).
#include "framework/services/KVSDKBridge.h"

namespace KVSDK {

class NativeBridge : public KVSDKBridge {
  public:
    void initSDK(StartCallback onStart, TextCallback onReply) override;
    void request(const std::string& command, TextCallback callback) override;
    void readFile(const std::string& name, TextCallback callback) override;
    void readFileChecked(const std::string& name, FileCallback callback) override;
    bool writeFile(const std::string& name, const std::string& text) override;
    void deleteFile(const std::string& name) override;
};

}  // namespace KVSDK
