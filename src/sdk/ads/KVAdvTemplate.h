/*
 * Templates must be owned by a shared_ptr, since opening one calls shared_from_this, and the
 * scheme reuses pickCapped for its own choice.
 */
#pragma once
// A template of the remote ad list: a condition, a provider class and its weighted ad objects.
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/KVAdvAD.h"
#include "sdk/ads/KVAdvObjectBase.h"

namespace KVSDK {

class KVAdvTemplate : public std::enable_shared_from_this<KVAdvTemplate> {
  public:
    static inline const std::string TAG = "trimAd/KVAdvTemplate";
    using Callback = std::function<std::shared_ptr<KVAdvTemplate>(const std::string& templateKey)>;

    // Doesn't throw on its own account over missing fields: it logs a warning and leaves
    // initSuccess_ false, which makes openAdv fail.
    KVAdvTemplate(const std::string& id, const Json& value, const KVAdvObjectBase::Callback& factory);

    KVAdvAD createAdvAD(const std::shared_ptr<KVAdvItem>& advItem);
    void openAdv(const std::shared_ptr<KVAdvDelegate>& dele);
    // The lists are copies that shrink with each try, so the members stay complete for later
    // requests.
    void findAdvObjectToOpenAdv(const std::shared_ptr<KVAdvDelegate>& dele,
                                std::vector<std::shared_ptr<KVAdvObjectBase>> candidates,
                                std::vector<int> weights);

    const std::string& templateId() const { return templateId_; }
    const Json& templateData() const { return templateData_; }
    const std::string& moduleName() const { return moduleName_; }
    const std::vector<std::string>& args() const { return args_; }
    // Holds only units the factory could create, so it may be shorter than the configured args, or
    // empty although initSuccess() is true.
    const std::vector<std::shared_ptr<KVAdvObjectBase>>& advObjectArray() const { return advObjectArray_; }
    bool initSuccess() const { return initSuccess_; }
    KVAdvEnum::RewardType rewardType() const { return rewardType_; }
    const std::string& exp() const { return exp_; }

    // The weighted pick shared by templates and ad objects: r is capped at 100; -1 when none reaches r.
    static int pickCapped(const std::vector<int>& weights);

  private:
    void fail(const std::shared_ptr<KVAdvDelegate>& dele, const std::string& msg);
    std::string templateId_;
    Json templateData_;
    bool initSuccess_ = false;
    std::string moduleName_;
    // Anything but "click" in the configuration leaves this at show.
    KVAdvEnum::RewardType rewardType_ = KVAdvEnum::RewardType::show;
    std::vector<std::string> args_;
    std::vector<std::shared_ptr<KVAdvObjectBase>> advObjectArray_;
    // Parallel to args_, advObjectArray_ and loadTypes_; an entry without a valid weight gets 100.
    std::vector<int> argWeights_;
    // The values as configured, 0 if absent. The ad object may settle on another type, depending
    // on what it supports.
    std::vector<int> loadTypes_;
    std::string exp_;
};

}  // namespace KVSDK
