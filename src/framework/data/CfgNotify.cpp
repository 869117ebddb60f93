#include "framework/data/CfgNotify.h"

namespace db {

void cfgNotify(const std::string& eventName) {
    if (cfgNotifyHook) cfgNotifyHook(eventName);
}

}  // namespace db
