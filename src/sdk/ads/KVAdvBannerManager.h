#pragma once
// Banner items by unit id, reloaded every second when the refresh rules allow.
#include <map>
#include <memory>
#include <string>

#include "sdk/ads/KVAdvBannerAd.h"
#include "sdk/ads/KVBannerItem.h"
#include "sdk/tools/KVSingleton.h"
#include "sdk/tools/KVTimer.h"

namespace KVSDK {

class KVAdvBannerManager : public KVSingleton<KVAdvBannerManager> {
  public:
    static inline const std::string TAG = "bannerAd/KVAdvBannerManager";
    void Init() override;

    template <typename T>
    static std::shared_ptr<KVAdvBannerAd> CreateBannerAd(const std::string& arg) {
        return Instance().create(arg, [] { return std::unique_ptr<KVChannelBannerAd>(new T()); });
    }
    std::shared_ptr<KVAdvBannerAd> create(const std::string& arg,
                                          const std::function<std::unique_ptr<KVChannelBannerAd>()>& make);
    void tick();
    void removeItem(const std::string& arg) { bannerItemCache.erase(arg); }
    std::shared_ptr<KVBannerItem> item(const std::string& arg) const;
    // Placement: the command's "layout", else the tag's setting, else the "*" setting.
    static KVBannerStyle styleFor(const Json& data);

  private:
    std::map<std::string, std::shared_ptr<KVBannerItem>> bannerItemCache;
    KVTimer::Ptr loop_;
};

}  // namespace KVSDK
