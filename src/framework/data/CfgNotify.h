#pragma once
// The one place where the configuration classes announce "CFG_LOAD_FINISH" and "SDK_RIXA_CHANGED".
#include <functional>
#include <string>

namespace db {

void cfgNotify(const std::string& eventName);

// Until the message bus carries these events, listeners (start-up, tests) hook in here.
inline std::function<void(const std::string&)> cfgNotifyHook;

}  // namespace db
