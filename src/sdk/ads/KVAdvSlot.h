/*
 * A slot must be owned by a shared_ptr, because createAdvAD calls shared_from_this.
 */
#pragma once
// An ad slot (advertisement point) of the remote ad list: its request cool-down and weighted schemes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/KVAdvScheme.h"

namespace KVSDK {

class KVAdvSlot : public std::enable_shared_from_this<KVAdvSlot> {
  public:
    static inline const std::string TAG = "trimAd/KVAdvSlot";
    KVAdvSlot(const std::string& id, const Json& value, const KVAdvTemplate::Callback& lookup);

    KVAdvAD createAdvAD(const std::shared_ptr<KVAdvItem>& advItem);
    void openAdv(const std::shared_ptr<KVAdvDelegate>& dele);
    // Returns null when no scheme is usable; openAdv reports that as a failure.
    std::shared_ptr<KVAdvScheme> getAvailableScheme();

    const std::string& slotId() const { return slotId_; }
    bool initSuccess() const { return initSuccess_; }
    const std::vector<std::string>& subAids() const { return subAids_; }
    int rcd() const { return rcd_; }
    // Zero means no request has been let through yet, which switches the cool-down check off.
    int64_t lastRequestTime = 0;

  private:
    void fail(const std::shared_ptr<KVAdvDelegate>& dele, const std::string& msg);
    std::string slotId_;
    Json slotData_;
    bool initSuccess_ = false;
    std::vector<std::shared_ptr<KVAdvScheme>> schemes_;
    std::vector<std::string> subAids_;
    // Compared directly with differences of KVTools::GetTimeStamp, so it must be in the same unit.
    int rcd_ = 0;
};

}  // namespace KVSDK
