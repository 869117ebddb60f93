#pragma once
// The device identity of the SDK: a generated text kept under "KVUserDevice_uuid".
#include <string>

#include "sdk/tools/KVSingleton.h"

namespace KVSDK {

class KVUserDevice : public KVSingleton<KVUserDevice> {
  public:
    static inline const std::string STORAGE_KEY = "KVUserDevice_uuid";
    void Init() override;

    static std::string uuid();
    static std::string gameName();
    static std::string gameLanguage();

  private:
    std::string _uuid;
};

}  // namespace KVSDK
