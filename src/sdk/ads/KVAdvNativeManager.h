/*
 * Owns the native items and hands out ad objects that refer to them; a timer calls tick, which
 * works through the cached items.
 */
#pragma once
// Native items by unit id, reloaded every second when the refresh rules allow; game-type native ads
// hand their content to the game as "/c/openNativeAdvResult".
#include <map>
#include <memory>
#include <string>

#include "sdk/ads/KVAdvEnum.h"
#include "sdk/ads/KVAdvNativeAd.h"
#include "sdk/ads/KVNativeItem.h"
#include "sdk/tools/KVSingleton.h"
#include "sdk/tools/KVTimer.h"

namespace KVSDK {

class KVAdvNativeManager : public KVSingleton<KVAdvNativeManager> {
  public:
    static inline const std::string TAG = "nativeAd/KVAdvNativeManager";
    void Init() override;

    // T must be default constructible and convertible by pointer to KVChannelNativeAd. It is
    // created only if the id has no item yet, so a second call with another T keeps the first
    // channel object.
    template <typename T>
    static std::shared_ptr<KVAdvNativeAd> CreateNativeAd(const std::string& arg, KVAdvEnum::AdvType type,
                                                         KVAdvNativeAdShowType showType) {
        return Instance().create(arg, type, showType,
                                 [] { return std::unique_ptr<KVChannelNativeAd>(new T()); });
    }
    std::shared_ptr<KVAdvNativeAd> create(const std::string& arg, KVAdvEnum::AdvType type,
                                          KVAdvNativeAdShowType showType,
                                          const std::function<std::unique_ptr<KVChannelNativeAd>()>& make);
    void tick();
    // Drops the cache's ownership; ad objects hold weak references, so theirs expire once nobody
    // else uses the item.
    void removeItem(const std::string& arg) { nativeItemCache.erase(arg); }
    std::shared_ptr<KVNativeItem> item(const std::string& arg) const;

  private:
    std::map<std::string, std::shared_ptr<KVNativeItem>> nativeItemCache;
    KVTimer::Ptr loop_;
};

}  // namespace KVSDK
