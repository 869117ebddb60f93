#pragma once
// The SDK core: start-up and module loading, command dispatch on the SDK bus, replies to the game
// (0.1 s later, or queued until the game announced its version).
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "sdk/core/KVModuleBase.h"
#include "sdk/tools/KVSingleton.h"
#include "sdk/tools/KVTimer.h"
#include "sdk/tools/KVTools.h"

namespace KVSDK {

class KVAdvItem;

class KVSdkManager : public KVSingleton<KVSdkManager>, public engine::Object {
  public:
    static inline const std::string TAG = "Base/KVSdkManager";
    // A module that has not finished configuring after this many seconds is given up.
    static constexpr double MODULE_CONFIG_SECONDS = 5.0;
    // The exit request waits this long so the game's save flush (every 1 s) has run.
    static constexpr double EXIT_DELAY_SECONDS = 1.2;
    using StartCallback = std::function<void(bool)>;
    using ReplyCallback = std::function<void(const std::string&)>;

    using KVSingleton<KVSdkManager>::Init;
    static void Init(StartCallback callback, ReplyCallback resCallback);
    static void JsonAPI(const std::string& requestS);
    static void SendMsgToGame(const std::string& cmd, const std::optional<Json>& data, bool lineUp);
    static std::vector<std::string> getAllAdvBaseTypes();
    // Focus gained (resume) or lost (pause) by the application.
    static void OnApplicationFocus(bool hasFocus);
    // What "/c/exitGame" does; the default asks the engine to quit after EXIT_DELAY_SECONDS.
    static void setExitHandler(std::function<void()> handler);

    static Json resultOpenAdv(const KVAdvItem& item);
    static Json resultCloseAdv(const Json* data);
    static Json resultRixaInfo();
    // The command text with user ids, gift codes and device ids masked, for the log.
    static std::string maskedForLog(const Json& command);

    bool isSetVersion = false;
    const std::vector<std::unique_ptr<KVModuleBase>>& modules() const { return moduleObjectCache; }
    bool started() const { return started_; }

  private:
    void InitModuleClass(std::function<void()> done);
    void InitModuleInstance(std::shared_ptr<std::vector<std::pair<std::string, std::string>>> list,
                            std::function<void()> done);
    void registerCoreHandlers();
    void registerAfterVersionHandlers();
    void pump();

    ReplyCallback responeCallback;
    std::deque<std::string> responseCacheList;
    std::vector<std::unique_ptr<KVModuleBase>> moduleObjectCache;
    KVTimer::Ptr pumpTimer_;
    std::vector<KVTimer::Ptr> pending_;
    bool started_ = false;
    bool initCalled_ = false;
    std::vector<StartCallback> startWaiters_;
};

}  // namespace KVSDK
