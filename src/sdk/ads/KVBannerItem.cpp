/*
 * Loads a banner through its channel, shows it and decides when it is due for replacement. show
 * either starts a load or uses the loaded banner, and a finished load goes on to channelShow, so a
 * reload also refreshes a banner on display. performSecond runs the countdowns that allowLoad
 * reads. Channel answers may come late, so the callbacks hold weak pointers and check the state
 * again.
 */
#include "sdk/ads/KVBannerItem.h"

#include <algorithm>
#include <sstream>

#include "sdk/core/KVConfig.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {

std::string KVBannerStyle::toString() const {
    std::ostringstream os;
    os << "x:" << x << " y:" << y << " width:" << width << " height:" << height;
    return os.str();
}

int KVBannerItem::adIntervals() { return KVConfig::getIntValue("i_sdk_banner_refresh_intervals", 30); }
int KVBannerItem::allowShowNum() { return KVConfig::getIntValue("i_sdk_adv_banner_valid_show_count", 5); }
// Configured in milliseconds but counted in seconds: 30000 gives 30, and a remainder is cut off.
int KVBannerItem::requestCD() { return KVConfig::getIntValue("i_sdk_adv_banner_cd", 30000) / 1000; }

KVBannerItem::KVBannerItem(std::string a, std::unique_ptr<KVChannelBannerAd> ad)
    : arg(std::move(a)), channelAd(std::move(ad)) {
    if (channelAd) channelAd->Init(arg);
    remainShowTime = adIntervals();
    remainShowNumber = allowShowNum();
}

void KVBannerItem::performSecond() {
    remainRequestTime = std::max(remainRequestTime - 1, 0);
    // Display time runs only while the banner is showing, whereas the request cool-down always
    // runs.
    if (isShowing) remainShowTime = std::max(remainShowTime - 1, 0);
    KVLog::logInfo(TAG,
                   "allowLoad:" + std::to_string(allowLoad()) + ",isShowing:" + std::to_string(isShowing) +
                       ",rmRequestTime:" + std::to_string(remainRequestTime) + ",rmShowTime:" +
                       std::to_string(remainShowTime) + ",rmShowNumber:" + std::to_string(remainShowNumber));
}

bool KVBannerItem::allowLoad() const {
    // A click overrides the cool-down. Otherwise a loaded banner is replaced only after it was
    // shown and has used up its display time or, while showing, its show count.
    if (hadClick) return true;
    if (remainRequestTime != 0) return false;
    if (!loadSuccess) return true;
    return hadshown && (remainShowTime == 0 || (isShowing && remainShowNumber == 0));
}

void KVBannerItem::loadData() {
    if (isLoading || !channelAd) return;
    isLoading = true;
    remainRequestTime = requestCD();
    // Tells loads apart: if load 1 times out and load 2 is running, a late answer to load 1
    // carries 1 against 2 and is dropped.
    int gen = ++loadGeneration_;
    std::weak_ptr<KVBannerItem> weak = weak_from_this();
    auto answer = [weak, gen](const std::optional<KVError>& e) {
        auto self = weak.lock();
        // Only the first answer of the load still under way counts.
        if (!self || !self->isLoading || gen != self->loadGeneration_) return;
        self->isLoading = false;
        if (self->timeout_) self->timeout_->stop();
        self->timeout_.reset();
        self->err = e;
        if (!e) {
            self->loadSuccess = true;
            self->hadshown = self->hadClick = false;
            self->remainRequestTime = requestCD();
            self->remainShowTime = adIntervals();
            self->remainShowNumber = allowShowNum();
        } else {
            self->loadSuccess = false;
        }
        self->channelShow();
    };
    // Set up before load, so that an answer given inside load finds the timer and stops it.
    timeout_ = KVTimer::callLater(20.0, [answer] { answer(KVError(0, "加载超时", "")); });
    channelAd->load(answer);
}

void KVBannerItem::channelShow() {
    if (!isShowing) return;
    if (!loadSuccess) {
        if (showCallback) showCallback(err ? *err : KVError(0, "未知错误", ""));
        return;
    }
    std::weak_ptr<KVBannerItem> weak = weak_from_this();
    auto answered = std::make_shared<bool>(false);
    channelAd->show(
        showStyle,
        [weak, answered](const std::optional<KVError>& e) {
            auto self = weak.lock();
            if (!self || *answered) return;
            *answered = true;
            // The banner was closed before the channel answered, so it is closed once more and the
            // caller isn't told.
            if (!self->isShowing) {
                if (self->channelAd) self->channelAd->close();
                return;
            }
            if (e) {
                // Marks the banner as unusable, so allowLoad permits a new load once the cool-down
                // ends.
                self->loadSuccess = false;
                self->err = e;
            } else {
                self->hadshown = true;
                --self->remainShowNumber;
            }
            if (self->showCallback) self->showCallback(e);
        },
        [weak] {
            if (auto self = weak.lock()) self->hadClick = true;
        });
}

void KVBannerItem::show(const KVBannerStyle& style, ShowCallback callback) {
    if (isShowing) {
        if (callback) callback(KVError(0, "正在播放中", ""));
        return;
    }
    // Must be set before loadData, because channelShow does nothing unless a show is wanted. If a
    // load is already running, loadData returns and that load's answer shows the banner.
    isShowing = true;
    showStyle = style;
    showCallback = std::move(callback);
    if (allowLoad() || isLoading) {
        loadData();
    } else if (loadSuccess) {
        channelShow();
    } else {
        // The last load failed and the cool-down still runs, so the show is undone and the stored
        // error reported.
        isShowing = false;
        if (showCallback) showCallback(err ? *err : KVError(0, "未知错误", ""));
    }
}

void KVBannerItem::close() {
    // The loaded banner and its counters are kept, so a later show can use it again.
    isShowing = false;
    if (channelAd) channelAd->close();
}

void KVBannerItem::destroy() {
    close();
    if (channelAd) channelAd->destroy();
    channelAd.reset();
}

}  // namespace KVSDK
