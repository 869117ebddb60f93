#pragma once
// Every SDK setting: the package configuration "cConfig" overlaid by the merged remote configuration.
// The addresses of the services the SDK calls (remote configuration, statistics, gift codes) come only
// from the package; every other key takes its remote value.
#include <optional>
#include <string>

#include "sdk/tools/KVSingleton.h"
#include "sdk/tools/KVTools.h"

namespace KVSDK {

class KVConfig : public KVSingleton<KVConfig> {
  public:
    static inline const std::string TAG = "Base/KVConfig";
    static inline const std::string CONFIG_FILE_NAME = "cConfig";
    void Init() override;

    static std::optional<std::string> getStringValue(const std::string& key);
    static int getIntValue(const std::string& key, int def);
    static bool getBoolValue(const std::string& key, bool def);
    static std::optional<Json> GetJsonData(const std::string& key);
    static std::string localJsonString();
    static std::string mergeJsonString();

    // Replaces the package configuration and re-merges.
    static void setLocalJsonData(const Json& data);
    static bool isProtectedKey(const std::string& key);
    void trimMergeJsonData();

  private:
    const Json& current() const;
    Json _localJsonData = Json::object();
    std::optional<Json> mergeJsonData;
};

}  // namespace KVSDK
