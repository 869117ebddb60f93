#pragma once
// The one place where the configuration classes announce "CFG_LOAD_FINISH" and "SDK_RIXA_CHANGED":
// immediately, with no payload, on the message bus.
#include <string>

namespace db {

void cfgNotify(const std::string& eventName);

}  // namespace db
