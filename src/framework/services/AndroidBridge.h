#pragma once
// The host backend: commands go to the host through KVAndroidBridge; game files live in the folder
// ".rd" of the persistent data folder (atomic writes, checked names).
#include <string>

#include "framework/services/KVSDKBridge.h"

class AndroidBridge : public KVSDKBridge {
  public:
    static inline const std::string RECORD_FOLDER = ".rd";
    // The persistent data folder followed by "/.rd/"; set by initSDK.
    static std::string record_path;

    void initSDK(StartCallback onStart, TextCallback onReply) override;
    void request(const std::string& command, TextCallback callback) override;
    void readFile(const std::string& name, TextCallback callback) override;
    void readFileChecked(const std::string& name, FileCallback callback) override;
    bool writeFile(const std::string& name, const std::string& text) override;
    void deleteFile(const std::string& name) override;

    // record_path followed by the name; "" for a refused name.
    static std::string getCacheGameFile(const std::string& name);
};
