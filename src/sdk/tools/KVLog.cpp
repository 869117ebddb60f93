/*
 * Builds the prefixed line and passes it to the engine log, with a filter on info lines only.
 */
#include "sdk/tools/KVLog.h"

#include "engine/core/Log.h"

namespace KVSDK {

bool KVLog::isDebug = false;

void KVLog::logInfo(const std::string& tag, const std::string& msg) {
    if (isDebug) engine::Log::info(BASE_TAG + tag + TAG_SPLIT + msg);
}

void KVLog::logWarning(const std::string& tag, const std::string& msg) {
    engine::Log::warn(BASE_TAG + tag + TAG_SPLIT + msg);
}

void KVLog::logError(const std::string& tag, const std::string& msg) {
    engine::Log::error(BASE_TAG + tag + TAG_SPLIT + msg);
}

std::string KVLog::mask(const std::string& secret) {
    if (secret.empty()) return "";
    // Up to four characters nothing is shown: "abcd" gives "***(4)", while "abcdef" gives
    // "ab***(6)".
    return secret.substr(0, secret.size() > 4 ? 2 : 0) + "***(" + std::to_string(secret.size()) + ")";
}

}  // namespace KVSDK
