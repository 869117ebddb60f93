/*
 * Ties one display of a native ad, with its callbacks and showing flag, to a KVNativeItem that it
 * does not own.
 */
#pragma once
// The native ad object handed to a channel module; its content goes to the game as a reply.
#include <memory>
#include <string>

#include "sdk/ads/KVAdvEnum.h"
#include "sdk/ads/KVAdvNativeAd.h"
#include "sdk/ads/KVNativeItem.h"

namespace KVSDK {

// Instances must be held by a shared_ptr: show hands a weak_from_this reference to the load
// callback, and without an owner that reference is empty and the result is dropped.
class KVAdvGameNativeAd : public KVAdvNativeAd, public std::enable_shared_from_this<KVAdvGameNativeAd> {
  public:
    KVAdvGameNativeAd(std::string arg, KVAdvEnum::AdvType type, KVAdvNativeAdShowType showType,
                      std::weak_ptr<KVNativeItem> item)
        : adType(type), arg(std::move(arg)), showType_(showType), item_(item) {}
    ~KVAdvGameNativeAd() override;
    bool showing() const override { return showing_; }
    void onError(ErrorCallback cb) override { onErrorCallback = std::move(cb); }
    void onShow(VoidCallback cb) override { onShowCallback = std::move(cb); }
    void onClick(VoidCallback cb) override { onClickCallback = std::move(cb); }
    void onClose(VoidCallback cb) override { onCloseCallback = std::move(cb); }
    void click() override;
    void show(const Json& data) override;
    void close() override;
    void destroy() override;

    static Json showGameNativeView(const Json& data, KVAdvEnum::AdvType type,
                                   const std::optional<KVAdvNativeData>& content,
                                   const std::optional<KVError>& err);

    KVAdvEnum::AdvType adType;
    std::string arg;

  private:
    // Set as soon as show starts loading, before content has arrived; close and destroy clear it.
    bool showing_ = false;
    KVAdvNativeAdShowType showType_;
    // Weak because the manager's cache owns the item. Once it is gone, show does nothing, while
    // close and click still run their callbacks if showing_ is set.
    std::weak_ptr<KVNativeItem> item_;
    ErrorCallback onErrorCallback;
    VoidCallback onShowCallback, onClickCallback, onCloseCallback;
};

}  // namespace KVSDK
