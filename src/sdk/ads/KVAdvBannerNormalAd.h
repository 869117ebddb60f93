/*
 * Adapts the banner interface to a shared KVBannerItem. It keeps the caller's callbacks and a
 * showing flag, which blocks a second show() until close(), destroy() or a failed show clears it.
 */
#pragma once
// The banner ad object handed to a channel module: shows its item's banner at the command's placement.
#include <memory>
#include <string>

#include "sdk/ads/KVAdvBannerAd.h"
#include "sdk/ads/KVBannerItem.h"

namespace KVSDK {

// Must be owned by a shared_ptr: show() hands out a weak reference to itself, and answers are
// dropped if that cannot be locked.
class KVAdvBannerNormalAd : public KVAdvBannerAd, public std::enable_shared_from_this<KVAdvBannerNormalAd> {
  public:
    KVAdvBannerNormalAd(std::string arg, std::weak_ptr<KVBannerItem> item)
        : arg(std::move(arg)), item_(item) {}
    void onError(ErrorCallback cb) override { onErrorCallback = std::move(cb); }
    void onShow(VoidCallback cb) override { onShowCallback = std::move(cb); }
    void onClick(VoidCallback cb) override { onClickCallback = std::move(cb); }
    void onClose(VoidCallback cb) override { onCloseCallback = std::move(cb); }
    void show(const Json& data) override;
    void close() override;
    void destroy() override;

    bool isShowing = false;
    std::string arg;

  private:
    std::weak_ptr<KVBannerItem> item_;
    // Set by destroy() and not cleared again, so a destroyed object cannot show.
    bool destroyed_ = false;
    ErrorCallback onErrorCallback;
    VoidCallback onShowCallback, onClickCallback, onCloseCallback;
};

}  // namespace KVSDK
