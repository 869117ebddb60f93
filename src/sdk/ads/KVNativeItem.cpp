/*
 * Holds one native ad and decides when its content may be replaced. performSecond counts the
 * timers down, allowLoad reads them together with the click and show state, and load either starts
 * a channel request or answers from what is at hand. Callers that arrive during a request wait in
 * loadingActionList and are answered together when it ends. The item must already be owned by a
 * std::shared_ptr when it loads, because the answer finds its way back through weak_from_this.
 */
#include "sdk/ads/KVNativeItem.h"

#include <algorithm>

#include "sdk/core/KVConfig.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {

int KVNativeItem::adIntervals() { return KVConfig::getIntValue("i_sdk_native_autoRefresh_intervals", 30); }
int KVNativeItem::allowShowNum() { return KVConfig::getIntValue("i_sdk_native_valid_show_count", 5); }
// The setting is divided by 1000 to suit a counter that drops by one per tick: the default 30000
// gives 30, and 999 gives 0, which means no wait.
int KVNativeItem::requestCD() { return KVConfig::getIntValue("i_sdk_adv_native_life_time", 30000) / 1000; }

KVNativeItem::KVNativeItem(std::string a, std::unique_ptr<KVChannelNativeAd> ad)
    : arg(std::move(a)), channelAd(std::move(ad)) {
    if (channelAd) channelAd->Init(arg);
    remainShowTime = adIntervals();
    remainShowNumber = allowShowNum();
}

void KVNativeItem::performSecond() {
    remainRequestTime = std::max(remainRequestTime - 1, 0);
    if (isShowing()) remainShowTime = std::max(remainShowTime - 1, 0);
}

bool KVNativeItem::allowLoad() const {
    if (!gameShowNativeAdList.empty()) return false;
    if (hadClick) return true;
    if (remainRequestTime != 0) return false;
    if (!inUseData) return true;
    // Content that was never shown is kept, however old it is. With a show count of 5, the fifth
    // show brings the counter to 0 and permits a reload while the ad is still on display.
    return hadshown && (remainShowTime == 0 || (isShowing() && remainShowNumber == 0));
}

void KVNativeItem::load(LoadCallback callback) {
    if (allowLoad() || isLoading) {
        if (callback) loadingActionList.push_back(std::move(callback));
        loadChannelData();
        return;
    }
    if (!callback) return;
    if (inUseData) {
        callback(inUseData, std::nullopt);
    } else {
        callback(std::nullopt, err ? *err : KVError(0, "未知错误", ""));
    }
}

void KVNativeItem::loadChannelData() {
    if (isLoading || !channelAd) return;
    isLoading = true;
    remainRequestTime = requestCD();
    int gen = ++loadGeneration_;
    std::weak_ptr<KVNativeItem> weak = weak_from_this();
    auto answer = [weak, gen](const std::optional<KVAdvNativeData>& data, const std::optional<KVError>& e) {
        auto self = weak.lock();
        // The channel's answer and the timeout compete, and the first one clears isLoading. The
        // generation number also stops a late answer from an earlier request from ending a newer
        // one.
        if (!self || !self->isLoading || gen != self->loadGeneration_) return;
        KVLog::logInfo("nativeAd/KVAdvNativeManager", "onLoad err:" + (e ? e->toString() : std::string()));
        self->isLoading = false;
        if (self->timeout_) self->timeout_->stop();
        self->timeout_.reset();
        self->err = e;
        self->inUseData = e ? std::nullopt : data;
        if (self->inUseData) {
            self->hadshown = self->hadClick = false;
            self->remainRequestTime = requestCD();
            self->remainShowTime = adIntervals();
            self->remainShowNumber = allowShowNum();
        }
        // The list is moved out first, so a callback that calls load again adds to a fresh list
        // and does not disturb this loop.
        auto waiting = std::move(self->loadingActionList);
        self->loadingActionList.clear();
        for (auto& cb : waiting) cb(self->inUseData, self->err);
    };
    // Started before the channel request, so that an answer given during that call finds the timer
    // and can stop it.
    timeout_ = KVTimer::callLater(20.0, [answer] { answer(std::nullopt, KVError(0, "加载超时", "")); });
    channelAd->load(answer);
}

void KVNativeItem::show(const KVAdvNativeAd* ad, KVAdvNativeAdShowType type) {
    (type == KVAdvNativeAdShowType::game ? gameShowNativeAdList : sdkShowNativeAdList).push_back(ad);
    --remainShowNumber;
    if (!hadshown) {
        hadshown = true;
        if (channelAd) channelAd->show();
    }
}

void KVNativeItem::click() {
    if (channelAd) channelAd->click();
    hadClick = true;
}

void KVNativeItem::close(const KVAdvNativeAd* ad, KVAdvNativeAdShowType type) {
    auto& list = type == KVAdvNativeAdShowType::game ? gameShowNativeAdList : sdkShowNativeAdList;
    auto it = std::find(list.begin(), list.end(), ad);
    if (it != list.end()) list.erase(it);
}

}  // namespace KVSDK
