#pragma once
// Static helpers of the SDK: local time texts, random numbers, JSON accessors with defaults, file
// paths and the built-in text resources.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace KVSDK {

using Json = nlohmann::ordered_json;

class KVTools {
  public:
    static inline const std::string TAG = "Tools/KVTools";

    // Local clock, milliseconds since the epoch shifted by the local offset.
    static int64_t localMillis();
    // Formats local seconds with the tokens yyyy, MM, dd, HH, mm, ss; "" gives "yyyy-MM-dd HH:mm:ss".
    static std::string formatTime(int64_t localSeconds, const std::string& format);
    static std::string GetTime(const std::string& format);
    static int64_t GetTimeStamp();
    // The Monday of the week of the given local seconds, time of day kept; Sunday goes back six days.
    static int64_t GetMondayDate(int64_t localSeconds);

    static std::string generateUUID();
    static double random();
    static int random(int value);
    static int random(int min, int max);

    static const Json* GetJsonData(const Json* json, const std::string& key);
    static std::optional<std::string> getStringValue(const Json* json, const std::string& key);
    static std::string getStringValue(const Json* json, const std::string& key, const std::string& def);
    static bool getBoolValue(const Json* json, const std::string& key, bool def);
    static int getIntValue(const Json* json, const std::string& key, int def);
    static double getDoubleValue(const Json* json, const std::string& key, double def);
    static int getParseIntValue(const Json* json, const std::string& key, int def);
    // The value rules of the accessors above on a bare value.
    static bool asInt(const Json& v, int& out);
    static bool asStrictInt(const Json& v, int& out);

    static std::string getCacheKVSDKPath(const std::string& key);
    static std::string getCacheGamePath(const std::string& key);

    // Built-in text resources: a provider (the app's content) or files "<name>.json" in a folder.
    using ResourceProvider = std::function<std::optional<std::string>(const std::string& name)>;
    static void setResourceProvider(ResourceProvider provider);
    static void setResourceDir(const std::string& dir);
    static std::optional<std::string> readResource(const std::string& name);
    // Parses the built-in resource as JSON; a missing or unparsable one is logged and gives none.
    static std::optional<Json> Readjson(const std::string& jsonFileName);

    // The first n characters (UTF-8 code points) of a text.
    static std::string cutChars(const std::string& text, size_t n);

    static std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
};

}  // namespace KVSDK
