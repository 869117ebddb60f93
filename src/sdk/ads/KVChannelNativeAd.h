#pragma once
// What a channel module supplies to load native (content) ads of its ad network.
#include <functional>
#include <optional>
#include <string>

#include "sdk/tools/KVError.h"

namespace KVSDK {

struct KVAdvNativeData {
    std::string title, desc, icon, url, targetTitle, adSource;
};

class KVChannelNativeAd {
  public:
    using Answer = std::function<void(const std::optional<KVAdvNativeData>&, const std::optional<KVError>&)>;
    virtual ~KVChannelNativeAd() = default;
    virtual void Init(const std::string& arg) = 0;
    virtual void load(Answer callback) = 0;
    virtual void click() = 0;
    virtual void show() = 0;
};

}  // namespace KVSDK
