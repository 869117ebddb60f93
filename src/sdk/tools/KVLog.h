#pragma once
// The SDK's log facade: "KVSDK/" + tag + ": " + message. Info lines only while the debug switch is on;
// warnings and errors always go out.
#include <string>

namespace KVSDK {

class KVLog {
  public:
    static inline const std::string BASE_TAG = "KVSDK/";
    static inline const std::string TAG_SPLIT = ": ";
    static bool isDebug;

    static void setDebug(bool debug) { isDebug = debug; }
    static void logInfo(const std::string& tag, const std::string& msg);
    static void logWarning(const std::string& tag, const std::string& msg);
    static void logError(const std::string& tag, const std::string& msg);

    // A secret or identifier fit for a log line: its first two characters, then "***" and its length.
    static std::string mask(const std::string& secret);
};

}  // namespace KVSDK
