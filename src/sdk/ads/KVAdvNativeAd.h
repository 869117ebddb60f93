/*
 * Keeps channel code apart from the concrete ad class: it registers callbacks and drives the
 * display through this interface alone.
 */
#pragma once
// A native ad object as a channel module holds it.
#include <functional>

#include "sdk/tools/KVError.h"
#include "sdk/tools/KVTools.h"

namespace KVSDK {

enum class KVAdvNativeAdShowType { game = 0, sdk = 1 };

class KVAdvNativeAd {
  public:
    using ErrorCallback = std::function<void(const KVError&)>;
    using VoidCallback = std::function<void()>;
    // Virtual so that deletion through this base reaches the derived destructor, which closes the
    // item.
    virtual ~KVAdvNativeAd() = default;
    virtual bool showing() const = 0;
    virtual void onError(ErrorCallback cb) = 0;
    virtual void onShow(VoidCallback cb) = 0;
    virtual void onClick(VoidCallback cb) = 0;
    virtual void onClose(VoidCallback cb) = 0;
    virtual void click() = 0;
    virtual void show(const Json& data) = 0;
    virtual void close() = 0;
    virtual void destroy() = 0;
};

}  // namespace KVSDK
