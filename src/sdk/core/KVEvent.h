#pragma once
// One dispatch on the SDK event bus: a name, an optional JSON payload, the stop flag and a return value.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/tools/KVTools.h"

namespace KVSDK {

class KVEvent {
  public:
    static constexpr int PRIORITY_ONE = 1;
    static constexpr int PRIORITY_TWO = 2;
    static constexpr int PRIORITY_NONE = -1;
    static constexpr int PRIORITY_DISABLE = -2;
    static inline const std::string TEST_EVENT1 = "eventTest1";
    static inline const std::string TEST_EVENT2 = "eventTest2";
    static inline const std::string TEST_EVENT3 = "eventTest3";
    static inline const std::string MC_SHOW_GAME_SDK_COMMUNICATIONS = "eventMcShowGameSdkCommunications";
    static inline const std::string MODULE_CLOSE_ADV = "eventModuleCloseAdv";

    using CallBack = std::function<void(KVEvent&)>;
    // The registration object: its identity is what the duplicate test compares.
    class KVEventCallBack {
      public:
        explicit KVEventCallBack(CallBack cb) : callBack(std::move(cb)) {}
        void onCall(KVEvent& e) const {
            if (callBack) callBack(e);
        }
        CallBack callBack;
    };
    using CallBackPtr = std::shared_ptr<KVEventCallBack>;
    static CallBackPtr wrap(CallBack cb) { return std::make_shared<KVEventCallBack>(std::move(cb)); }

    KVEvent(std::string eventName, std::optional<Json> param = std::nullopt)
        : eventName_(std::move(eventName)), param_(std::move(param)) {}

    const std::string& eventName() const { return eventName_; }
    const std::optional<Json>& param() const { return param_; }
    // The payload, or null when there is none.
    const Json* data() const { return param_ ? &*param_ : nullptr; }
    bool isStopDispacth = false;
    void stopDispatch() { isStopDispacth = true; }
    void setReturnValue(std::optional<Json> value, bool bDonotStop = false) {
        if (!value) return;
        returnValue_ = std::move(value);
        if (!bDonotStop) stopDispatch();
    }
    const std::optional<Json>& getReturnValue() const { return returnValue_; }

  private:
    std::string eventName_;
    std::optional<Json> param_;
    std::optional<Json> returnValue_;
};

}  // namespace KVSDK
