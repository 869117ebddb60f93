/*
 * Moves commands and events through a chain of request levels. show() runs this level's own
 * callback, while close() and click() go down to the first level that has one. Reported events
 * climb through the weak parent links, and one-way flags make each level react once. A reward
 * starts at a level without a child, when the event matches its reward type, and then climbs too.
 */
#include "sdk/ads/KVAdvDelegate.h"

#include "sdk/ads/KVAdvItem.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {

KVAdvDelegate::KVAdvDelegate(std::shared_ptr<KVAdvItem> item, Callback show, Callback close, Callback click)
    : advItem(std::move(item)),
      showCallback(std::move(show)),
      closeCallback(std::move(close)),
      clickCallback(std::move(click)) {}

void KVAdvDelegate::show(KVAdvEnum::RewardType type) {
    if (!showCallback) return;
    rewardType = type;
    // Keeps this level alive if the callback releases the last outside owner; the callback is
    // copied so that replacing the member does not destroy it mid-call.
    auto keep = shared_from_this();
    auto cb = showCallback;
    cb(*this);
}

void KVAdvDelegate::close(bool userClose) {
    for (auto level = shared_from_this(); level; level = level->childDele) {
        // Recorded on each level passed, since setIsClosed() later hands this flag to that level's
        // onClose.
        level->isUserClose = userClose;
        if (level->closeCallback) {
            auto cb = level->closeCallback;
            cb(*level);
            return;
        }
    }
}

void KVAdvDelegate::click() {
    for (auto level = shared_from_this(); level; level = level->childDele) {
        if (level->clickCallback) {
            auto cb = level->clickCallback;
            cb(*level);
            return;
        }
    }
}

void KVAdvDelegate::destroy() {
    supDele.reset();
    onShow = nullptr, onClick = nullptr, onReward = nullptr, onError = nullptr, onClose = nullptr;
    if (childDele) childDele->destroy();
    childDele.reset();
}

void KVAdvDelegate::bindSupDele(const std::shared_ptr<KVAdvDelegate>& sup) {
    supDele = sup;
    // Detaches the parent's previous child, so its later events no longer reach this parent. The
    // parent must not be null.
    if (sup->childDele && sup->childDele.get() != this) sup->childDele->supDele.reset();
    sup->childDele = shared_from_this();
}

void KVAdvDelegate::bindSubDele(const std::shared_ptr<KVAdvDelegate>& sub) {
    if (childDele) childDele->supDele.reset();
    childDele = sub;
}

void KVAdvDelegate::addError(const std::optional<KVError>& err, const std::vector<KVError>& errs) {
    if (err) {
        KVLog::logInfo("KVAdvDelegate:", err->toString());
        errList.push_back(*err);
    }
    errList.insert(errList.end(), errs.begin(), errs.end());
}

void KVAdvDelegate::grantReward() {
    // Stops at the first level already rewarded, so onReward runs at most once per level.
    for (auto level = shared_from_this(); level && !level->isReward_; level = level->supDele.lock()) {
        level->isReward_ = true;
        if (auto cb = level->onReward) cb();
    }
}

void KVAdvDelegate::setIsShowed(bool v) {
    if (!v || isShowed_) return;
    auto keep = shared_from_this();
    isShowed_ = true;
    if (auto cb = onShow) cb();
    // Parents hear of the show before any reward is granted. With a parent A over a bottom level B
    // of type show, the order is B.onShow, A.onShow, B.onReward, A.onReward.
    if (auto sup = supDele.lock()) sup->setIsShowed(true);
    if (!childDele && rewardType == KVAdvEnum::RewardType::show) grantReward();
}

void KVAdvDelegate::setIsClicked(bool v) {
    if (!v || isClicked_) return;
    auto keep = shared_from_this();
    isClicked_ = true;
    if (auto cb = onClick) cb();
    if (auto sup = supDele.lock()) sup->setIsClicked(true);
    if (!childDele && rewardType == KVAdvEnum::RewardType::click) grantReward();
}

// A skip has to be reported before the close, because setIsClosed() reads this flag to decide on a
// CloseNotSkip reward.
void KVAdvDelegate::setIsSkiped(bool v) {
    if (!v) return;
    for (auto level = shared_from_this(); level && !level->isSkiped_; level = level->supDele.lock())
        level->isSkiped_ = true;
}

void KVAdvDelegate::setIsClosed(bool v) {
    if (!v) return;
    for (auto level = shared_from_this(); level && !level->isClosed_; level = level->supDele.lock()) {
        level->isClosed_ = true;
        // Granted before onClose runs, so a close listener already sees the final isReward().
        if (!level->childDele && level->rewardType == KVAdvEnum::RewardType::CloseNotSkip &&
            !level->isSkiped_)
            level->grantReward();
        if (auto cb = level->onClose) cb(level->isUserClose);
    }
}

void KVAdvDelegate::setIsfail(bool v) {
    if (!v) return;
    for (auto level = shared_from_this(); level && !level->isfail_;) {
        level->isfail_ = true;
        // The first level with an onError ends the climb. Otherwise its errors are appended to the
        // parent's: a child with two errors under a parent with one gives the parent's onError
        // three, the parent's own first.
        if (auto cb = level->onError) {
            cb(level->errStack());
            return;
        }
        auto sup = level->supDele.lock();
        if (sup) sup->addError(std::nullopt, level->errStack());
        level = sup;
    }
}

void KVAdvDelegate::setIsReward(bool v) {
    if (v) grantReward();
}

}  // namespace KVSDK
