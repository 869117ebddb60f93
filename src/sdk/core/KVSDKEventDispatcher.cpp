/*
 * Delivers named events synchronously to listeners kept in one sorted list per event name. Both
 * ways of adding go through addListener, which fixes the order, and every dispatch goes through
 * executeEvent, which calls the listeners until one stops the event. One-time listeners are marked
 * when called and swept out after the loop. Names without listeners lose their table entry.
 */
#include "sdk/core/KVSDKEventDispatcher.h"

#include "sdk/tools/KVLog.h"

namespace KVSDK {

bool KVSDKEventDispatcher::addEventListener(const std::string& eventName, int priority,
                                            const KVEvent::CallBackPtr& cb) {
    return addListener(eventName, priority, cb, false);
}

bool KVSDKEventDispatcher::addOnceEventListener(const std::string& eventName, int priority,
                                                const KVEvent::CallBackPtr& cb) {
    return addListener(eventName, priority, cb, true);
}

bool KVSDKEventDispatcher::addListener(const std::string& eventName, int priority,
                                       const KVEvent::CallBackPtr& cb, bool once) {
    if (priority <= 0) {
        KVLog::logWarning(TAG, "事件优先级必须为大于0的整数," + eventName + "优先级" +
                                   std::to_string(priority) + "不符合规范,事件将无法注册。");
        return false;
    }
    auto& list = eventTable[eventName];
    size_t n = list.size();
    size_t insertAt = n;
    bool found = false;
    for (size_t i = 0; i < n; ++i) {
        // Duplicates are found by comparing the registration object, so passing the same function
        // to on() twice registers it twice.
        if (list[i]->callBack == cb) {
            KVLog::logWarning(TAG, "相同事件" + eventName + "，不重复注册");
            if (list.empty()) eventTable.erase(eventName);
            return false;
        }
        // Remembers the first entry of lower priority. Adding 3 to 5, 3, 3, 1 gives index 3,
        // behind the equal ones; with no lower entry the new one goes last.
        if (!found && list[i]->priority < priority) insertAt = i, found = true;
    }
    list.insert(list.begin() + static_cast<long>(insertAt),
                std::make_shared<KVEventListener>(eventName, priority, once, cb));
    return true;
}

bool KVSDKEventDispatcher::executeEvent(KVEvent& event) {
    auto it = eventTable.find(event.eventName());
    if (it == eventTable.end() || it->second.empty()) return false;
    bool called = false;
    for (size_t i = 0;; ++i) {
        // Looked up again on every round, because a callback may add or remove listeners, or drop
        // the whole event, and so invalidate iterators.
        auto found = eventTable.find(event.eventName());
        if (found == eventTable.end() || i >= found->second.size()) break;
        // This shared pointer keeps the listener alive if its own callback removes it.
        std::shared_ptr<KVEventListener> l = found->second[i];
        if (l->isCall) continue;
        // Marked before the call, so a nested dispatch of the same event does not run it twice.
        if (l->bOnce) l->isCall = true;
        auto cb = l->callBack;
        cb->onCall(event);
        called = true;
        if (event.isStopDispacth) break;
    }
    auto found = eventTable.find(event.eventName());
    if (found != eventTable.end()) {
        std::vector<std::shared_ptr<KVEventListener>> keep;
        for (auto& l : found->second) {
            if (!l->isCall) keep.push_back(l);
        }
        if (keep.empty()) {
            // Without this, dispatchWithReturn would take a name with no listeners left for a live
            // one.
            eventTable.erase(found);
        } else {
            found->second = std::move(keep);
        }
    }
    return called;
}

bool KVSDKEventDispatcher::dispatchEvent(const std::string& eventName, std::optional<Json> param) {
    KVEvent e(eventName, std::move(param));
    return executeEvent(e);
}

bool KVSDKEventDispatcher::dispatchEvent(KVEvent& event) { return executeEvent(event); }

// An empty result may mean that nobody listens; otherwise the value is whatever the listeners left
// in the event.
std::optional<Json> KVSDKEventDispatcher::dispatchWithReturn(const std::string& type,
                                                             std::optional<Json> data) {
    if (!eventTable.count(type)) return std::nullopt;
    KVEvent e(type, std::move(data));
    executeEvent(e);
    return e.getReturnValue();
}

bool KVSDKEventDispatcher::removeEventListener(const std::string& eventName, const KVEvent::CallBackPtr& cb) {
    auto it = eventTable.find(eventName);
    if (it == eventTable.end() || it->second.empty()) return false;
    auto& list = it->second;
    for (auto l = list.begin(); l != list.end(); ++l) {
        if ((*l)->callBack == cb) {
            list.erase(l);
            break;
        }
    }
    if (list.empty()) eventTable.erase(it);
    return true;
}

bool KVSDKEventDispatcher::removeEvent(const std::string& eventName) {
    return eventTable.erase(eventName) > 0;
}

bool KVSDKEventDispatcher::hasEvent(const std::string& eventName) const {
    auto it = eventTable.find(eventName);
    return it != eventTable.end() && !it->second.empty();
}

}  // namespace KVSDK
