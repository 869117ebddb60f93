/*
 * An item must be owned by a shared_ptr: its callbacks reach it through weak_from_this, and
 * without an owner their answers would be lost.
 */
#pragma once
// One banner unit: the loaded banner, its show count and times, reloaded by the manager's 1 s tick.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/KVChannelBannerAd.h"
#include "sdk/tools/KVTimer.h"

namespace KVSDK {

class KVBannerItem : public std::enable_shared_from_this<KVBannerItem> {
  public:
    static inline const std::string TAG = "bannerAd/KVBannerItem";
    using ShowCallback = std::function<void(const std::optional<KVError>&)>;
    KVBannerItem(std::string arg, std::unique_ptr<KVChannelBannerAd> ad);

    static int adIntervals();
    static int allowShowNum();
    static int requestCD();

    // Only counts down and logs; starting a due reload is left to the caller, through allowLoad
    // and loadData.
    void performSecond();
    bool allowLoad() const;
    void loadData();
    void channelShow();
    void show(const KVBannerStyle& style, ShowCallback callback);
    void close();
    void destroy();

    std::string arg;
    std::unique_ptr<KVChannelBannerAd> channelAd;
    // The latest load or show error; a successful load clears it.
    std::optional<KVError> err;
    bool isShowing = false, hadClick = false, hadshown = false, isLoading = false, loadSuccess = false;
    int remainRequestTime = 0, remainShowTime = 0, remainShowNumber = 0;
    KVBannerStyle showStyle;
    // Kept after the first answer, since each reload during display reports through it again.
    ShowCallback showCallback;

  private:
    int loadGeneration_ = 0;
    KVTimer::Ptr timeout_;
};

}  // namespace KVSDK
