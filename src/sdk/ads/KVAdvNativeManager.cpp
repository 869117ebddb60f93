/*
 * Keeps one native item per unit id and connects the ad objects to it. A one-second loop advances
 * the items and may reload them; show on an ad object loads content through its item, replies to
 * the game and then reports to the channel's callbacks. Ad objects refer to items weakly, so the
 * cache decides how long an item lives.
 */
#include "sdk/ads/KVAdvNativeManager.h"

#include "sdk/ads/KVAdvGameNativeAd.h"
#include "sdk/core/KVConfig.h"
#include "sdk/core/KVConstant.h"
#include "sdk/core/KVSdkManager.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {

void KVAdvNativeManager::Init() {
    KVLog::logInfo(TAG, "Init");
    loop_ = KVTimer::callLoop(1.0, [this] { tick(); });
}

void KVAdvNativeManager::tick() {
    bool refresh = KVConfig::getIntValue("i_sdk_native_autoRefresh_mode", 0) == 1;
    // Iterates over a copy, because a load callback can lead to destroy, which erases from the
    // cache; the copy also keeps the items alive during the pass.
    auto items = nativeItemCache;
    for (auto& [arg, item] : items) {
        item->performSecond();
        // The per-second step runs in every mode; only reloading depends on the setting being 1.
        if (refresh && item->allowLoad()) item->load(nullptr);
    }
}

std::shared_ptr<KVAdvNativeAd> KVAdvNativeManager::create(
    const std::string& arg, KVAdvEnum::AdvType type, KVAdvNativeAdShowType showType,
    const std::function<std::unique_ptr<KVChannelNativeAd>()>& make) {
    auto& slot = nativeItemCache[arg];
    // make runs only for a new id; a later ad with the same id shares the existing item and its
    // channel object.
    if (!slot) slot = std::make_shared<KVNativeItem>(arg, make());
    return std::make_shared<KVAdvGameNativeAd>(arg, type, showType, slot);
}

std::shared_ptr<KVNativeItem> KVAdvNativeManager::item(const std::string& arg) const {
    auto it = nativeItemCache.find(arg);
    return it == nativeItemCache.end() ? nullptr : it->second;
}

// Closes the item without running the onClose callback.
KVAdvGameNativeAd::~KVAdvGameNativeAd() {
    if (auto item = item_.lock()) item->close(this, showType_);
}

// Content decides the code: 1 with it, 0 without. nativeData is present either way, with default
// fields on failure, and a missing tag falls back to the ad id.
Json KVAdvGameNativeAd::showGameNativeView(const Json& data, KVAdvEnum::AdvType type,
                                           const std::optional<KVAdvNativeData>& content,
                                           const std::optional<KVError>& err) {
    std::string advId = KVTools::getStringValue(&data, "advId").value_or("");
    Json j = Json::object();
    j["code"] = content ? 1 : 0;
    j["msg"] = content ? "播放成功" : (err ? err->errMsg() : "");
    j["userData"] = KVTools::getStringValue(&data, "userData").value_or("");
    j["advId"] = advId;
    j["tag"] = KVTools::getStringValue(&data, "tag").value_or(advId);
    j["nativeType"] = KVAdvEnum::name(type);
    KVAdvNativeData c = content.value_or(KVAdvNativeData{});
    j["nativeData"] = Json{{"title", c.title},
                           {"desc", c.desc},
                           {"icon", c.icon},
                           {"url", c.url},
                           {"targetTitle", c.targetTitle},
                           {"adSource", c.adSource}};
    return j;
}

void KVAdvGameNativeAd::show(const Json& data) {
    auto item = item_.lock();
    if (showing_ || !item) return;
    // Set before load, because the callback drops its result when the flag is off and may run
    // during the call.
    showing_ = true;
    std::weak_ptr<KVAdvGameNativeAd> weak = weak_from_this();
    item->load([weak, data](const std::optional<KVAdvNativeData>& content, const std::optional<KVError>& e) {
        auto self = weak.lock();
        // An ad closed or released while loading sends no reply and runs no callback.
        if (!self || !self->showing_) return;
        KVSdkManager::SendMsgToGame(KVCmd::RECMD_OPENNATIVEADV_RESULT,
                                    showGameNativeView(data, self->adType, content, e), true);
        if (content) {
            if (auto it = self->item_.lock()) it->show(self.get(), self->showType_);
            if (self->onShowCallback) self->onShowCallback();
        } else if (self->onErrorCallback) {
            self->onErrorCallback(e ? *e : KVError(0, "未知错误", ""));
        }
    });
}

void KVAdvGameNativeAd::close() {
    if (!showing_) return;
    // Cleared before the callbacks, so a repeated or nested close returns at once.
    showing_ = false;
    if (auto item = item_.lock()) item->close(this, showType_);
    if (onCloseCallback) onCloseCallback();
}

void KVAdvGameNativeAd::click() {
    if (!showing_) return;
    if (auto item = item_.lock()) item->click();
    if (onClickCallback) onClickCallback();
}

void KVAdvGameNativeAd::destroy() {
    showing_ = false;
    // The local pointer keeps the item alive while removeItem drops the owning cache entry.
    if (auto item = item_.lock()) {
        item->close(this, showType_);
        if (KVAdvNativeManager::exists()) KVAdvNativeManager::Instance().removeItem(arg);
    }
    item_.reset();
}

}  // namespace KVSDK
