#pragma once
// The SDK's event bus: listeners by descending priority (equal priorities in registration order);
// dispatch is immediate; a listener may stop the event.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/KVEventListener.h"
#include "sdk/tools/KVSingleton.h"

namespace KVSDK {

class KVSDKEventDispatcher : public KVSingleton<KVSDKEventDispatcher> {
  public:
    static inline const std::string TAG = "KVSDKEventDispatcher";
    static KVSDKEventDispatcher& getInstance() { return Instance(); }

    bool addEventListener(const std::string& eventName, int priority, const KVEvent::CallBackPtr& cb);
    bool addOnceEventListener(const std::string& eventName, int priority, const KVEvent::CallBackPtr& cb);
    // Shorthand: wraps the function in a new registration object.
    bool on(const std::string& eventName, int priority, KVEvent::CallBack cb) {
        return addEventListener(eventName, priority, KVEvent::wrap(std::move(cb)));
    }

    bool dispatchEvent(const std::string& eventName, std::optional<Json> param = std::nullopt);
    bool dispatchEvent(KVEvent& event);
    std::optional<Json> dispatchWithReturn(const std::string& type, std::optional<Json> data = std::nullopt);

    bool removeEventListener(const std::string& eventName, const KVEvent::CallBackPtr& cb);
    bool removeEvent(const std::string& eventName);
    bool hasEvent(const std::string& eventName) const;

  private:
    bool addListener(const std::string& eventName, int priority, const KVEvent::CallBackPtr& cb, bool once);
    bool executeEvent(KVEvent& event);
    std::map<std::string, std::vector<std::shared_ptr<KVEventListener>>> eventTable;
};

}  // namespace KVSDK
