#pragma once
// The channel simulator: declares every channel capability and answers the channel's commands at once
// with canned success replies (taking them before the core's handlers).
#include <string>

#include "sdk/core/KVSdkModule.h"
#include "sdk/tools/KVTools.h"

namespace KVSDK {

class KVModuleDemo : public KVSdkModule {
  public:
    static inline const std::string TAG = "KVModuleDemo";
    void OnInitModule() override;

    bool userIsLogin = false;
    bool followOfficialAccountState = false;
    static Json recordingAnswer(const Json* data);
};

}  // namespace KVSDK
