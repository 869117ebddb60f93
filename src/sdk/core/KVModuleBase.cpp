/*
 * Holds a module's actions back until it is configured: OnInitWithAction queues them, and the
 * first setConfigSuccess(true) runs OnInitModule, then the queue in order.
 */
#include "sdk/core/KVModuleBase.h"

#include "sdk/tools/KVLog.h"

namespace KVSDK {

void KVModuleBase::construct(const std::string& fullClassName) {
    fullClassName_ = fullClassName;
    KVLog::logInfo(TAG, fullClassName);
    InitModule();
}

void KVModuleBase::setConfigSuccess(bool value) {
    if (_configSuccess) return;
    if (!value) return;
    // Set before the calls below, so actions added from now on run at once.
    _configSuccess = true;
    OnInitModule();
    while (!initActionList.empty()) {
        auto action = std::move(initActionList.front());
        initActionList.erase(initActionList.begin());
        if (action) action();
    }
}

void KVModuleBase::OnInitWithAction(std::function<void()> action) {
    if (_configSuccess) {
        if (action) action();
    } else {
        initActionList.push_back(std::move(action));
    }
}

}  // namespace KVSDK
