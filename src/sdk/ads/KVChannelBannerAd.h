#pragma once
// What a channel module supplies to show banners of its ad network.
#include <functional>
#include <optional>
#include <string>

#include "sdk/tools/KVError.h"

namespace KVSDK {

// Banner placement in fractions of the screen.
struct KVBannerStyle {
    double x = 0.5, y = 0, width = 1, height = 1;
    std::string toString() const;
};

class KVChannelBannerAd {
  public:
    using Answer = std::function<void(const std::optional<KVError>&)>;
    virtual ~KVChannelBannerAd() = default;
    virtual void Init(const std::string& arg) = 0;
    virtual void load(Answer callback) = 0;
    virtual void show(const KVBannerStyle& style, Answer showBack, std::function<void()> clickBack) = 0;
    virtual void close() = 0;
    virtual void destroy() = 0;
};

}  // namespace KVSDK
