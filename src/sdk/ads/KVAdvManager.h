/*
 * Offers static entry points that forward to the singleton, whose instance methods do the work on
 * the caches below. The remote list fills the template and slot caches, the channel modules fill
 * the object type caches, and an opened ad moves through playingADCache.
 */
#pragma once
// The advertisement strategy: slots, schemes and templates from the remote ad list
// ("o_sdk_adv_show_list") answer "/c/openAdv"; counters and the launch cool-down live here too.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/KVAdvAD.h"
#include "sdk/ads/KVAdvBase.h"
#include "sdk/ads/KVAdvEnum.h"
#include "sdk/ads/KVAdvSlot.h"
#include "sdk/ads/KVAdvTemplate.h"
#include "sdk/tools/KVSingleton.h"

namespace KVSDK {

// A forward declaration is enough because Callback takes a reference; code that reads the item
// needs its header.
class KVAdvItem;

class KVAdvManager : public KVSingleton<KVAdvManager> {
  public:
    static inline const std::string TAG = "Base/trimAd/KVAdvManager";
    using Callback = std::function<void(KVAdvItem&)>;
    // Destroys running ads while the modules still exist; advBaseModules_ is declared last and is
    // therefore the first member to go afterwards.
    ~KVAdvManager() override;
    void Init() override;

    static void startWork();
    static void openAdv(const std::string& advId, const Json& advData, Callback callback);
    static void closeAdv(const std::string& advId, bool isUserClose);
    static void clickAdv(const std::string& advId);

    static void updateExp(const std::string& templateId, KVAdvEnum::AdvType advType,
                          KVAdvEnum::CountExp countExp);
    static const std::vector<std::string>& systemExpKeyArray();
    static void updateAdvExpKey();
    static bool isAllowPlay(KVAdvEnum::AdvType adType);

    void rixaDidChange();
    void updateAdv(const Json& templates, const Json& advSlots);
    void creatAdvBase();
    std::shared_ptr<KVAdvObjectBase> createObject(const std::string& moduleName, const std::string& arg,
                                                  KVAdvEnum::LoadType loadType);
    void openAdvForAdvId(const std::string& advId, const Json& advData, Callback callback);
    void closeAdvForAdvId(const std::string& advId, bool isUserClose);
    void clickAdvForAdvId(const std::string& advId);

    // Remains true after the reward until the ad closes or fails.
    bool isPlaying(const std::string& advId) const { return playingADCache.count(advId) > 0; }
    std::shared_ptr<KVAdvSlot> slot(const std::string& id) const;

  private:
    int64_t initTime = 0;
    // Template ids as met in the list, used to build the counter keys.
    std::vector<std::string> templateOrder_;
    std::map<std::string, std::shared_ptr<KVAdvTemplate>> advTemplateCache;
    // Several ids can share one slot through its aliases.
    std::map<std::string, std::shared_ptr<KVAdvSlot>> advSlotCache;
    std::map<std::string, KVAdvAD> playingADCache;
    std::map<std::string, std::function<std::shared_ptr<KVAdvObjectBase>()>> allAdvObjectTypeCache;
    // Non-owning pointers into advBaseModules_, with the same keys as allAdvObjectTypeCache.
    std::map<std::string, KVAdvBase*> advObjectTypeToAdvBaseCache;
    std::vector<std::unique_ptr<KVModuleBase>> advBaseModules_;
};

}  // namespace KVSDK
