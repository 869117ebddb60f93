/*
 * Opens one weighted scheme per request, provided the slot's cool-down has passed. The constructor
 * needs both schemes and subAids to be arrays, and without them every openAdv fails. Trying
 * alternatives is left to the scheme and its templates: the slot links the chosen level to the
 * request and installs no error handler.
 */
#include "sdk/ads/KVAdvSlot.h"

#include "sdk/ads/KVAdvItem.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {

KVAdvSlot::KVAdvSlot(const std::string& id, const Json& value, const KVAdvTemplate::Callback& lookup)
    : slotId_(id), slotData_(value.is_object() ? value : Json::object()) {
    const Json* v = &slotData_;
    rcd_ = 0;
    if (const Json* r = KVTools::GetJsonData(v, "rcd")) KVTools::asStrictInt(*r, rcd_);
    const Json* schemes = KVTools::GetJsonData(v, "schemes");
    if (!schemes || !schemes->is_array()) {
        KVLog::logWarning(TAG, "【警告】广告位【 " + id + " 】缺少必配字段schemes,或该字段格式非法");
        return;
    }
    const Json* subs = KVTools::GetJsonData(v, "subAids");
    if (!subs || !subs->is_array()) {
        KVLog::logWarning(TAG, "【警告】广告位【 " + id + " 】缺少必配字段subAids,或该字段格式非法");
        return;
    }
    for (auto& s : *subs) {
        if (s.is_string()) {
            subAids_.push_back(s.get<std::string>());
        } else if (s.is_number_integer()) {
            // An integer id is kept as its text, so 12 becomes "12".
            subAids_.push_back(s.dump());
        }
    }
    for (auto& s : *schemes) {
        auto scheme = std::make_shared<KVAdvScheme>(s, lookup);
        if (scheme->initSuccess()) schemes_.push_back(scheme);
    }
    initSuccess_ = true;
}

KVAdvAD KVAdvSlot::createAdvAD(const std::shared_ptr<KVAdvItem>& advItem) {
    auto self = shared_from_this();
    return KVAdvAD(std::make_shared<KVAdvDelegate>(
        advItem, [self](KVAdvDelegate& d) { self->openAdv(d.shared_from_this()); }));
}

void KVAdvSlot::fail(const std::shared_ptr<KVAdvDelegate>& dele, const std::string& msg) {
    dele->addError(KVError(0, msg, "KVAdvSlot"));
    dele->setIsfail(true);
}

std::shared_ptr<KVAdvScheme> KVAdvSlot::getAvailableScheme() {
    if (schemes_.empty()) return nullptr;
    int sum = 0;
    for (auto& s : schemes_) sum += s->weight();
    // With weights 30 and 70 and r = 45, the first is too small, r drops to 15 and the second is
    // chosen. Should r exceed the sum, the first scheme is the fallback.
    int r = KVTools::random(0, sum) + 1;
    for (auto& s : schemes_) {
        if (s->weight() >= r) return s;
        r -= s->weight();
    }
    return schemes_.front();
}

void KVAdvSlot::openAdv(const std::shared_ptr<KVAdvDelegate>& dele) {
    const std::string x = dele->advItem ? dele->advItem->advId : slotId_;
    if (!initSuccess_) return fail(dele, "该广告位【" + x + "】未初始化成功，请检查配置");
    int64_t now = KVTools::GetTimeStamp();
    if (lastRequestTime > 0 && now - lastRequestTime < rcd_)
        return fail(dele, "该广告位【" + x + "】处在CD中");
    // Stamped before a scheme is sought, so a request that fails later still starts the cool-down,
    // while one refused by it doesn't extend it. With rcd_ 30 and a stamp of 1000, 1020 is refused
    // and 1030 passes.
    lastRequestTime = now;
    auto scheme = getAvailableScheme();
    if (!scheme) return fail(dele, "该广告位【" + x + "】没有合适的策略");
    KVAdvAD level = scheme->createAdvAD(dele->advItem);
    level.bindSupDele(dele);
    level.show(KVAdvEnum::RewardType::show);
}

}  // namespace KVSDK
