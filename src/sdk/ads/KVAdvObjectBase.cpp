/*
 * Takes an ad request from the opening checks to the provider's playAdv, and turns the provider's
 * kv_* reports into state changes, statistics records and flags on the level being served. An
 * ordinary unit may be loaded on request and played when the load succeeds, while a preload unit
 * must be loaded already. The reports find their level through dele, and isPlaying admits one
 * request at a time. No request gets through before setConfigSuccess(true), which also starts the
 * first preload.
 */
#include "sdk/ads/KVAdvObjectBase.h"

#include "sdk/ads/KVAdvItem.h"
#include "sdk/ads/KVAdvManager.h"
#include "sdk/statistics/KVStatisManager.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {

using ST = KVAdvEnum::StatisType;

void KVAdvObjectBase::setup(const std::string& a, KVAdvEnum::LoadType requested) {
    arg = a;
    int bits = support_loadType();
    // The request has a say only if the unit supports both ways of loading: 2 or 3 gives preload,
    // 0 or 1 gives ordinary. With any other support value the request is ignored.
    if ((bits & 3) == 3) {
        loadType =
            (static_cast<int>(requested) & 2) ? KVAdvEnum::LoadType::preload : KVAdvEnum::LoadType::ordinary;
    } else {
        loadType = static_cast<KVAdvEnum::LoadType>(bits);
    }
}

void KVAdvObjectBase::clickAdv() { KVLog::logInfo(TAG, "clickAdv"); }

KVAdvAD KVAdvObjectBase::createAdvAD(const std::shared_ptr<KVAdvItem>& advItem) {
    // The callbacks hold a plain this, so the object must outlive the delegate.
    auto level = std::make_shared<KVAdvDelegate>(
        advItem,
        [this](KVAdvDelegate& d) {
            KVLog::logInfo(TAG, "show");
            openAdv(d.shared_from_this());
        },
        [this](KVAdvDelegate&) {
            KVLog::logInfo(TAG, "close");
            // If the provider reports kv_didClosed from inside closeAdv, the direct call that
            // follows finds no level and sends no second set of records.
            closeAdv();
            kv_didClosed();
            dele.reset();
        },
        [this](KVAdvDelegate&) {
            KVLog::logInfo(TAG, "click");
            clickAdv();
        });
    return KVAdvAD(level);
}

void KVAdvObjectBase::reportAdvLog(ST type, const std::string& failMsg,
                                   const std::shared_ptr<KVAdvDelegate>& level) {
    // With no level passed and none being served, the record is dropped, as for a preload that
    // runs between requests.
    auto l = level ? level : dele.lock();
    if (!l || !l->advItem) return;
    KVStatisManager::postStatisTypeNameData({"advInfo", advertiser(), KVAdvEnum::statisName(advType()),
                                             KVAdvEnum::name(type), failMsg, "", l->advItem->advId,
                                             l->advItem->tag, "", arg, ""});
}

void KVAdvObjectBase::fail(const std::shared_ptr<KVAdvDelegate>& level, const std::string& msg,
                           const std::string& statisText) {
    reportAdvLog(ST::failed, statisText, level);
    level->addError(KVError(0, msg, className() + "_" + arg));
    level->setIsfail(true);
}

void KVAdvObjectBase::openAdv(const std::shared_ptr<KVAdvDelegate>& level) {
    reportAdvLog(ST::branchAdvRequest, "", level);
    if (!configSuccess_) return fail(level, "该广告对象未初始化好", "广告对象未初始化好");
    // The refused level is handed to fail directly, because dele still belongs to the ad in
    // progress.
    if (isPlaying) return fail(level, "该广告对象正在播放中", "该广告对象正在播放中");
    if (!KVAdvManager::isAllowPlay(advType()))
        return fail(level, "该广告对象暂时不允许播放", "该广告对象暂时不允许播放");
    const Json& data = level->advItem ? level->advItem->advData : Json();
    if (loadType == KVAdvEnum::LoadType::ordinary) {
        // dele and isPlaying are set before the provider is called: it may report from within
        // playAdv or loadAdv, and a report that finds no level is lost.
        dele = level;
        isPlaying = true;
        if (isReady()) {
            playAdv(data);
        } else {
            // Must precede loadAdv, since kv_loadSuccess plays the ad only if this flag is up. The
            // load's answer counts only while isloading is set, which is kv_startLoad's part here.
            loadWillShow = true;
            loadAdv();
        }
        return;
    }
    if (loadType == KVAdvEnum::LoadType::preload && isLoaded) {
        dele = level;
        isPlaying = true;
        playAdv(data);
        return;
    }
    std::string msg = loadError ? loadError->errMsg() : "该广告对象未准备好";
    fail(level, msg, msg);
}

void KVAdvObjectBase::closeAD(const std::shared_ptr<KVAdvDelegate>&) {
    closeAdv();
    kv_didClosed();
    dele.reset();
}

void KVAdvObjectBase::perload(bool delay) {
    if (isLoaded || isloading) return;
    // Raised even while the timer is still waiting, so further perload calls are dropped and a
    // kv_startLoad made by loadAdv adds no loadAdvRequest record.
    isloading = true;
    if (!delay) {
        loadAdv();
    } else {
        preloadTimer_ = KVTimer::callLater(20.0, [this] { loadAdv(); });
    }
}

void KVAdvObjectBase::setIsLoaded(bool loaded, bool delay) {
    isLoaded = loaded;
    if (loaded) return;
    if (loadType == KVAdvEnum::LoadType::preload) {
        perload(delay);
    } else {
        // An ordinary unit loads on demand; keeping the flag true stops perload from loading it
        // ahead.
        isLoaded = true;
    }
}

void KVAdvObjectBase::kv_startLoad() {
    if (isloading) return;
    isloading = true;
    reportAdvLog(ST::loadAdvRequest, "");
}

void KVAdvObjectBase::kv_loadSuccess() {
    if (!isloading) return;
    loadError.reset();
    isLoaded = true;
    isloading = false;
    if (loadWillShow && isPlaying) {
        loadWillShow = false;
        auto d = dele.lock();
        playAdv(d && d->advItem ? d->advItem->advData : Json());
    }
    reportAdvLog(ST::loadAdvSuccess, "");
}

void KVAdvObjectBase::kv_loadFailed(const KVError& error) {
    if (!isloading) return;
    loadError = error;
    // Both flags must be down before perload, which returns at once if either is set.
    isLoaded = false;
    isloading = false;
    if (loadType == KVAdvEnum::LoadType::preload) {
        perload(true);
    } else {
        isLoaded = true;
    }
    if (loadWillShow && isPlaying) {
        loadWillShow = false;
        kv_showFailed(error);
    }
    reportAdvLog(ST::loadAdvFailed, error.errMsg());
}

void KVAdvObjectBase::kv_showSuccess() {
    auto level = dele.lock();
    if (!level) return;
    // A video records playStart here and its success in kv_didClosed; other types succeed by being
    // shown. isShowed keeps this to one record per level.
    if (!level->isShowed())
        reportAdvLog(advType() == KVAdvEnum::AdvType::video ? ST::playStart : ST::success, "");
    level->setIsShowed(true);
}

void KVAdvObjectBase::kv_showFailed(const KVError& error) {
    auto level = dele.lock();
    if (!level) return;
    bool first = !level->isfail();
    if (first) reportAdvLog(ST::failed, error.errMsg());
    // Lowered before the fail flag goes up, so openAdv won't refuse this object to whatever that
    // flag sets off.
    isPlaying = false;
    if (first) {
        level->addError(error);
        level->setIsfail(true);
    }
}

void KVAdvObjectBase::kv_didClicked() {
    auto level = dele.lock();
    if (!level) return;
    if (!level->isClicked()) reportAdvLog(ST::clicked, "");
    level->setIsClicked(true);
}

void KVAdvObjectBase::kv_didSkip() {
    if (auto level = dele.lock()) level->setIsSkiped(true);
}

void KVAdvObjectBase::kv_didClosed() {
    isPlaying = false;
    loadWillShow = false;
    auto level = dele.lock();
    if (!level) return;
    // The request is over: later stray reports must not reach its levels.
    dele.reset();
    // A skipped video counts as failed, so kv_didSkip has to come before this report. The level is
    // passed along because dele is already empty.
    if (advType() == KVAdvEnum::AdvType::video) {
        if (level->isSkiped()) {
            reportAdvLog(ST::failed, "跳过了广告", level);
        } else {
            reportAdvLog(ST::playCompletion, "", level);
            reportAdvLog(ST::success, "", level);
        }
    }
    level->setIsClosed(true);
}

void KVAdvObjectBase::setAdBaseConfigSuccess(bool v) {
    if (!v || adBaseConfigSuccess_) return;
    // Raised before the call and not lowered again here, so initAdv runs once.
    adBaseConfigSuccess_ = true;
    initAdv();
}

void KVAdvObjectBase::setConfigSuccess(bool v) {
    if (!v || configSuccess_) return;
    configSuccess_ = true;
    isLoaded = false;
    if (loadType == KVAdvEnum::LoadType::preload) {
        perload(false);
    } else {
        isLoaded = true;
    }
}

}  // namespace KVSDK
