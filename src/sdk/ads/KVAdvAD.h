/*
 * Forwards calls and callback registrations to one shared KVAdvDelegate, which holds the state of
 * the request. Each member checks the pointer first, so a handle without a delegate does nothing,
 * reads as not rewarded and has no errors. Registering a callback replaces the one set before.
 */
#pragma once
// The handle of one request level.
#include <memory>

#include "sdk/ads/KVAdvDelegate.h"

namespace KVSDK {

class KVAdvAD {
  public:
    explicit KVAdvAD(std::shared_ptr<KVAdvDelegate> d) : dele(std::move(d)) {}
    std::shared_ptr<KVAdvDelegate> dele;

    bool isReward() const { return dele && dele->isReward(); }
    std::vector<KVError> errStack() const { return dele ? dele->errStack() : std::vector<KVError>{}; }
    void show(KVAdvEnum::RewardType t) {
        if (dele) dele->show(t);
    }
    void close(bool isUserClose) {
        if (dele) dele->close(isUserClose);
    }
    void click() {
        if (dele) dele->click();
    }
    // The delegate is told first because other owners may keep it alive; it drops its callbacks
    // and child levels, then this handle becomes inert.
    void destroy() {
        if (dele) dele->destroy();
        dele.reset();
    }
    void bindSupDele(const std::shared_ptr<KVAdvDelegate>& sup) {
        if (dele) dele->bindSupDele(sup);
    }
    void onShow(KVAdvDelegate::VoidCallback cb) {
        if (dele) dele->onShow = std::move(cb);
    }
    void onClick(KVAdvDelegate::VoidCallback cb) {
        if (dele) dele->onClick = std::move(cb);
    }
    void onReward(KVAdvDelegate::VoidCallback cb) {
        if (dele) dele->onReward = std::move(cb);
    }
    void onError(KVAdvDelegate::ErrCallback cb) {
        if (dele) dele->onError = std::move(cb);
    }
    void onClose(KVAdvDelegate::CloseCallback cb) {
        if (dele) dele->onClose = std::move(cb);
    }
};

}  // namespace KVSDK
