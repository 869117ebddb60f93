/*
 * Sets the contract between a banner's caller and its implementation: register the callbacks, then
 * show, close or destroy through the base class. Outcomes come back through the callbacks, since
 * show() returns nothing.
 */
#pragma once
// A banner ad object as a channel module holds it.
#include <functional>
#include <optional>

#include "sdk/tools/KVError.h"
#include "sdk/tools/KVTools.h"

namespace KVSDK {

class KVAdvBannerAd {
  public:
    using ErrorCallback = std::function<void(const KVError&)>;
    using VoidCallback = std::function<void()>;
    virtual ~KVAdvBannerAd() = default;
    virtual void onError(ErrorCallback cb) = 0;
    virtual void onShow(VoidCallback cb) = 0;
    virtual void onClick(VoidCallback cb) = 0;
    virtual void onClose(VoidCallback cb) = 0;
    virtual void show(const Json& data) = 0;
    virtual void close() = 0;
    virtual void destroy() = 0;
};

}  // namespace KVSDK
