#pragma once
// Base of the loadable channel modules. A module that also implements KVStorageInterface becomes the
// storage delegate; InitSDKModule by default marks the module configured at once.
#include <string>

#include "sdk/core/KVModuleBase.h"

namespace KVSDK {

class KVSdkModule : public KVModuleBase {
  public:
    static inline const std::string TAG = "KVSdkModule";
    void InitModule() override;
    virtual void InitSDKModule() { setConfigSuccess(true); }
    // The registered name of the module's advertisement-provider class, "" for none.
    virtual std::string getAdvMainType() const { return ""; }
};

}  // namespace KVSDK
