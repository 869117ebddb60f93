#pragma once
// The remote configuration: fetched from the remote-configuration service, laid over the package
// default "t_sdk_rixa_default_rixa", announced on the SDK bus. Waiters get the settled text; the
// first request settles after a bound even when the service never answers.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/tools/KVSingleton.h"
#include "sdk/tools/KVTimer.h"
#include "sdk/tools/KVTools.h"

namespace KVSDK {

class KVRixa : public KVSingleton<KVRixa> {
  public:
    static inline const std::string TAG = "Base/KVRixa";
    static inline const std::string DEFAULT_PATH = "/h5/getdata/";
    static constexpr double RETRY_SECONDS = 30.0;
    static constexpr double SETTLE_SECONDS = 5.0;
    using Waiter = std::function<void(const std::string&)>;

    void Init() override;
    static void startWork();
    static void getTrimRixaString(Waiter callback);

    static std::string mergeJsonString();
    static std::string localJsonString();
    static std::string serviceJsonString();
    static std::optional<Json> GetJsonData(const std::string& key);
    static std::optional<std::string> getStringValue(const std::string& key);
    static bool getBoolValue(const std::string& key, bool def);
    static int getIntValue(const std::string& key, int def);

    static std::string rixaGameId();
    static std::string rixaVersion();
    static std::string rixaChannelId();
    // The address used when the package names none: a build setting, empty (no request) by default.
    static void setDefaultAddress(const std::string& address);

    static bool trimedRixa();
    void setServiceJsonData(const Json& data);
    void setLocalJsonData(const Json& data);
    void trimMergeJsonData();

  private:
    void setTrimedRixa(bool value);
    void requestServiceRixa();
    void onAnswer(bool ok, const std::string& text);
    Json _localJsonData = Json::object();
    std::optional<Json> _serviceJsonData;
    Json mergeJsonData = Json::object();
    bool _trimedRixa = false;
    std::vector<Waiter> callbackList;
    KVTimer::Ptr retryTimer_;
    KVTimer::Ptr settleTimer_;
};

}  // namespace KVSDK
