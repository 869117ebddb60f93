#pragma once
// One native unit: the loaded content shared by the ad objects of that unit id, reloaded by the
// manager's 1 s tick unless a game-type object shows it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/KVAdvNativeAd.h"
#include "sdk/ads/KVChannelNativeAd.h"
#include "sdk/tools/KVTimer.h"

namespace KVSDK {

class KVNativeItem : public std::enable_shared_from_this<KVNativeItem> {
  public:
    using LoadCallback = KVChannelNativeAd::Answer;
    KVNativeItem(std::string arg, std::unique_ptr<KVChannelNativeAd> ad);

    static int adIntervals();
    static int allowShowNum();
    static int requestCD();

    bool isShowing() const { return !sdkShowNativeAdList.empty() || !gameShowNativeAdList.empty(); }
    void performSecond();
    bool allowLoad() const;
    void load(LoadCallback callback);
    void loadChannelData();
    void show(const KVAdvNativeAd* ad, KVAdvNativeAdShowType type);
    void click();
    void close(const KVAdvNativeAd* ad, KVAdvNativeAdShowType type);

    std::string arg;
    std::unique_ptr<KVChannelNativeAd> channelAd;
    std::optional<KVError> err;
    bool hadClick = false, hadshown = false, isLoading = false;
    std::optional<KVAdvNativeData> inUseData;
    int remainRequestTime = 0, remainShowTime = 0, remainShowNumber = 0;
    std::vector<LoadCallback> loadingActionList;
    std::vector<const KVAdvNativeAd*> sdkShowNativeAdList, gameShowNativeAdList;

  private:
    int loadGeneration_ = 0;
    KVTimer::Ptr timeout_;
};

}  // namespace KVSDK
