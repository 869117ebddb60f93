/*
 * Hands the event name to KVEventDispatcher::DispatchEventImm, adding nothing.
 */
#include "framework/data/CfgNotify.h"

#include "framework/core/KVEventDispatcher.h"

namespace db {

void cfgNotify(const std::string& eventName) { KVEventDispatcher::DispatchEventImm(eventName); }

}  // namespace db
