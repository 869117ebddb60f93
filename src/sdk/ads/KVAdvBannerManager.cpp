/*
 * Keeps one banner item per unit id, drives the items from a one-second timer, and implements the
 * ad object that shows them. create() puts a light ad object over the cached item; its show()
 * works out a placement, passes it to the item and turns the answer into onShow or onError. The
 * cache owns the items and ad objects refer to them weakly, so an ad object whose item has been
 * removed can no longer show.
 */
#include "sdk/ads/KVAdvBannerManager.h"

#include "sdk/ads/KVAdvBannerNormalAd.h"
#include "sdk/core/KVConfig.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {

void KVAdvBannerManager::Init() {
    KVLog::logInfo(TAG, "Init");
    loop_ = KVTimer::callLoop(1.0, [this] { tick(); });
}

void KVAdvBannerManager::tick() {
    // Read on each tick, so a changed setting takes effect within a second. With refresh off,
    // items still get performSecond() but are not reloaded from here.
    bool refresh = KVConfig::getIntValue("i_sdk_banner_autoRefresh_mode", 0) == 1;
    auto items = bannerItemCache;  // a load may answer at once and change the cache
    for (auto& [arg, item] : items) {
        item->performSecond();
        if (refresh && item->allowLoad()) item->loadData();
    }
}

// make runs only when the id has no item yet. A second call with the same id returns a new ad
// object over the existing item and leaves make unused.
std::shared_ptr<KVAdvBannerAd> KVAdvBannerManager::create(
    const std::string& arg, const std::function<std::unique_ptr<KVChannelBannerAd>()>& make) {
    auto& slot = bannerItemCache[arg];
    if (!slot) slot = std::make_shared<KVBannerItem>(arg, make());
    return std::make_shared<KVAdvBannerNormalAd>(arg, slot);
}

std::shared_ptr<KVBannerItem> KVAdvBannerManager::item(const std::string& arg) const {
    auto it = bannerItemCache.find(arg);
    return it == bannerItemCache.end() ? nullptr : it->second;
}

KVBannerStyle KVAdvBannerManager::styleFor(const Json& data) {
    std::string tag =
        KVTools::getStringValue(&data, "tag").value_or(KVTools::getStringValue(&data, "advId").value_or(""));
    auto settings = KVConfig::GetJsonData("t_sdk_adv_banner_tags_style_setting");
    const Json* s = settings ? &*settings : nullptr;
    const Json* layout = KVTools::GetJsonData(&data, "layout");
    // A layout that is not an object counts as absent. For example, {"advId":"b1"} has no tag or
    // layout, so the setting "b1" is tried, then "*"; fields not found take the defaults below.
    if (!layout || !layout->is_object()) layout = KVTools::GetJsonData(s, tag);
    if (!layout || !layout->is_object()) layout = KVTools::GetJsonData(s, "*");
    KVBannerStyle st;
    st.x = KVTools::getDoubleValue(layout, "x", 0.5);
    st.y = KVTools::getDoubleValue(layout, "y", 0);
    st.width = KVTools::getDoubleValue(layout, "width", 1);
    st.height = KVTools::getDoubleValue(layout, "height", 1);
    return st;
}

void KVAdvBannerNormalAd::show(const Json& data) {
    auto item = item_.lock();
    if (isShowing || destroyed_ || !item) return;
    // Set before the item is called, because an answer given during that call may already clear it
    // on error.
    isShowing = true;
    std::weak_ptr<KVAdvBannerNormalAd> weak = weak_from_this();
    // Shared by all copies of the callback, so only the first answer is reported; the weak pointer
    // drops answers that arrive after the ad object is gone.
    auto answered = std::make_shared<bool>(false);
    item->show(KVAdvBannerManager::styleFor(data), [weak, answered](const std::optional<KVError>& e) {
        auto self = weak.lock();
        if (!self || *answered) return;
        *answered = true;
        if (e) {
            self->isShowing = false;
            if (self->onErrorCallback) self->onErrorCallback(*e);
        } else if (self->onShowCallback) {
            self->onShowCallback();
        }
    });
}

void KVAdvBannerNormalAd::close() {
    if (!isShowing) return;
    isShowing = false;
    if (auto item = item_.lock()) item->close();
    if (onCloseCallback) onCloseCallback();
}

void KVAdvBannerNormalAd::destroy() {
    // The local pointer keeps the item alive while the cache entry is erased. onClose is not
    // called on this path.
    if (auto item = item_.lock()) {
        item->destroy();
        if (KVAdvBannerManager::exists()) KVAdvBannerManager::Instance().removeItem(arg);
    }
    isShowing = false;
    destroyed_ = true;
    item_.reset();
}

}  // namespace KVSDK
