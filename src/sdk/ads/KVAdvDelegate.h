/*
 * Holds what one level knows about its request: the links to its neighbours, the callbacks, the
 * outcome flags and the collected errors. The showCallback, closeCallback and clickCallback
 * members carry commands towards the ad, and the on... members report back to whoever asked. The
 * setIs... methods are the entry points for reporting outcomes.
 */
#pragma once
// The state of one request level (slot, scheme, template or ad object). Levels form a chain; show,
// click, skip, close and failure travel up it; the reward is granted at the bottom level.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sdk/ads/KVAdvEnum.h"
#include "sdk/tools/KVError.h"

namespace KVSDK {

class KVAdvItem;

// Instances must be owned by a shared_ptr, since most operations call shared_from_this(), which
// throws otherwise.
class KVAdvDelegate : public std::enable_shared_from_this<KVAdvDelegate> {
  public:
    using Callback = std::function<void(KVAdvDelegate&)>;
    using VoidCallback = std::function<void()>;
    using ErrCallback = std::function<void(const std::vector<KVError>&)>;
    using CloseCallback = std::function<void(bool)>;

    KVAdvDelegate(std::shared_ptr<KVAdvItem> advItem, Callback show, Callback close = nullptr,
                  Callback click = nullptr);

    std::shared_ptr<KVAdvItem> advItem;
    Callback showCallback, closeCallback, clickCallback;
    VoidCallback onShow, onClick, onReward;
    ErrCallback onError;
    CloseCallback onClose;
    std::shared_ptr<KVAdvDelegate> childDele;
    // Weak, because the parent owns its child through childDele; a strong link back would keep
    // both alive for good.
    std::weak_ptr<KVAdvDelegate> supDele;
    // Replaced by show() when a showCallback exists; it decides which event earns the reward at
    // the bottom level.
    KVAdvEnum::RewardType rewardType = KVAdvEnum::RewardType::show;
    bool isUserClose = false;

    void show(KVAdvEnum::RewardType type);
    void close(bool userClose);
    void click();
    void destroy();
    void bindSupDele(const std::shared_ptr<KVAdvDelegate>& sup);
    void bindSubDele(const std::shared_ptr<KVAdvDelegate>& sub);
    void unBindSupDele() { supDele.reset(); }
    void addError(const std::optional<KVError>& err, const std::vector<KVError>& errs = {});
    std::vector<KVError> errStack() const { return errList; }

    bool isShowed() const { return isShowed_; }
    bool isClicked() const { return isClicked_; }
    bool isSkiped() const { return isSkiped_; }
    bool isClosed() const { return isClosed_; }
    bool isfail() const { return isfail_; }
    bool isReward() const { return isReward_; }
    void setIsShowed(bool v);
    void setIsClicked(bool v);
    void setIsSkiped(bool v);
    void setIsClosed(bool v);
    void setIsfail(bool v);
    void setIsReward(bool v);

  private:
    void grantReward();
    // These flags only go from false to true: the setters ignore false, so a level cannot be reset
    // for another request.
    bool isShowed_ = false, isClicked_ = false, isSkiped_ = false, isClosed_ = false, isfail_ = false,
         isReward_ = false;
    std::vector<KVError> errList;
};

}  // namespace KVSDK
