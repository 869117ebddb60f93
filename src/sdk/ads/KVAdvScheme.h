/*
 * Schemes must be owned by a shared_ptr, because opening one calls shared_from_this.
 */
#pragma once
// A scheme of an ad slot: a condition and weighted templates, tried one after another.
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/KVAdvTemplate.h"

namespace KVSDK {

class KVAdvScheme : public std::enable_shared_from_this<KVAdvScheme> {
  public:
    static inline const std::string TAG = "trimAd/KVAdvScheme";
    KVAdvScheme(const Json& value, const KVAdvTemplate::Callback& lookup);

    KVAdvAD createAdvAD(const std::shared_ptr<KVAdvItem>& advItem);
    void openAdv(const std::shared_ptr<KVAdvDelegate>& dele);
    // Takes its lists by value, since each try removes an entry and the scheme's own lists must
    // stay whole for the next request.
    void findTemplateToOpenAdv(const std::shared_ptr<KVAdvDelegate>& dele,
                               std::vector<std::shared_ptr<KVAdvTemplate>> candidates,
                               std::vector<int> weights);

    bool initSuccess() const { return initSuccess_; }
    int weight() const { return weight_; }
    const std::vector<std::string>& tids() const { return tids_; }

  private:
    void fail(const std::shared_ptr<KVAdvDelegate>& dele, const std::string& msg);
    Json schemeData_;
    // Stays false when tids is missing or no array; KVAdvSlot then leaves the scheme out.
    bool initSuccess_ = false;
    std::vector<std::string> tids_;
    std::vector<std::shared_ptr<KVAdvTemplate>> templates_;
    // Runs parallel to tids_ and templates_: the same index means the same template.
    std::vector<int> tidWeights_;
    std::string exp_;
    int weight_ = 100;
};

}  // namespace KVSDK
