#pragma once
// Static switchboard between the game and the installed SDK backend: commands, replies and the
// game's file functions all pass through here.
#include <functional>
#include <memory>
#include <string>

#include "framework/services/KVSDKBridge.h"

class KVSdkMiddleware {
  public:
    using TextCallback = KVSDKBridge::TextCallback;

    // Installs the backend (the app installs the in-process SDK on the desktop). Without one, the
    // host backend is installed on first use.
    static void setBridge(std::unique_ptr<KVSDKBridge> bridge);
    static KVSDKBridge& sdkBridge();
    static bool hasBridge();

    static TextCallback responeCallBack;
    static bool isAllowStartGame;

    static void initKvsdk();
    static bool init();
    static void initSDK(KVSDKBridge::StartCallback callback);

    static void request(const std::string& text, TextCallback callback);
    static void readFile(const std::string& name, TextCallback callback);
    static void readFileChecked(const std::string& name, KVSDKBridge::FileCallback callback);
    static bool writeFile(const std::string& name, const std::string& text);
    static void deleteFile(const std::string& name);

    static void recieveFromSdk(const std::string& text);
    static void respone(TextCallback callback);
    static void setVersion(TextCallback callback);

    // Drops the backend and the callbacks (tests).
    static void reset();
};
