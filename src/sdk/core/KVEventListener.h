/*
 * Ties an event name to a callback, a priority and a once flag, all const, so changing a
 * registration means creating a new one; only isCall varies.
 */
#pragma once
// One registration on the SDK event bus.
#include <string>

#include "sdk/core/KVEvent.h"

namespace KVSDK {

class KVEventListener {
  public:
    KVEventListener(std::string eventName, int priority, bool bOnce, KVEvent::CallBackPtr callBack)
        : eventName(std::move(eventName)), priority(priority), bOnce(bOnce), callBack(std::move(callBack)) {}
    const std::string eventName;
    const int priority;
    const bool bOnce;
    bool isCall = false;
    const KVEvent::CallBackPtr callBack;
};

}  // namespace KVSDK
