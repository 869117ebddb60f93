#pragma once
// Gift-code module: answers "/c/useCdkey" by asking the gift-code service.
#include <functional>
#include <optional>
#include <string>

#include "sdk/core/KVSdkModule.h"
#include "sdk/tools/KVError.h"
#include "sdk/tools/KVTools.h"

namespace KVSDK {

class KVModuleCDK : public KVSdkModule {
  public:
    static inline const std::string TAG = "KVModuleCDK";
    static inline const std::string DEFAULT_PATH = "/commoncdk/usecdk";
    using Completion =
        std::function<void(const std::optional<Json>& result, const std::optional<KVError>& err)>;

    void OnInitModule() override;
    static void requestUseCdk(const Json* jsonData, Completion completion);
    // Reads a service answer: (result, none) for an accepted code, (none, error) otherwise.
    static std::pair<std::optional<Json>, std::optional<KVError>> readAnswer(const std::string& body);
    // The address used when the package names none: a build setting, empty (no request) by default.
    static void setDefaultAddress(const std::string& address);
};

}  // namespace KVSDK
