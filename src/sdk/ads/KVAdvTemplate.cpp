/*
 * Builds a template's ad objects through the factory and serves a request with one of them, moving
 * on to another when one fails. openAdv checks the configuration and the condition, then
 * findAdvObjectToOpenAdv picks by weight, wires the level's handlers and shows it. The handlers
 * pass the outcome to KVAdvManager::updateExp under the template id and ad type, and the error
 * handler also continues the search with the objects left.
 */
#include "sdk/ads/KVAdvTemplate.h"

#include <algorithm>

#include "sdk/ads/KVAdvExpManager.h"
#include "sdk/ads/KVAdvItem.h"
#include "sdk/ads/KVAdvManager.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {
namespace {
// Gives def for a missing array, an index past its end or an entry that is no strict integer, so
// the weight and load type lists may be shorter than args.
int intAt(const Json* arr, size_t i, int def) {
    if (!arr || !arr->is_array() || i >= arr->size()) return def;
    int v = def;
    return KVTools::asStrictInt((*arr)[i], v) ? v : def;
}
}  // namespace

KVAdvTemplate::KVAdvTemplate(const std::string& id, const Json& value,
                             const KVAdvObjectBase::Callback& factory)
    : templateId_(id), templateData_(value.is_object() ? value : Json::object()) {
    const Json* v = &templateData_;
    exp_ = KVTools::getStringValue(v, "exp").value_or("");
    moduleName_ = KVTools::getStringValue(v, "moduleName").value_or("");
    if (moduleName_.empty()) {
        KVLog::logWarning(TAG, "【警告】广告模板【 " + id + " 】缺少必配字段moduleName,或该字段格式非法");
        return;
    }
    rewardType_ = KVTools::getStringValue(v, "rewardType").value_or("") == "click"
                      ? KVAdvEnum::RewardType::click
                      : KVAdvEnum::RewardType::show;
    const Json* args = KVTools::GetJsonData(v, "args");
    if (!args || !args->is_array()) {
        KVLog::logWarning(TAG, "【警告】广告模板【 " + id + " 】缺少必配字段args,或该字段格式非法");
        return;
    }
    const Json* weights = KVTools::GetJsonData(v, "argWeightsData");
    const Json* loads = KVTools::GetJsonData(v, "loadTypes");
    for (size_t i = 0; i < args->size(); ++i) {
        // Both values are read by the index in args, before anything is skipped, so a dropped unit
        // doesn't shift the values of those after it.
        int w = intAt(weights, i, 100);
        int lt = intAt(loads, i, 0);
        if (!(*args)[i].is_string()) continue;
        std::string unit = (*args)[i].get<std::string>();
        auto obj = factory ? factory(moduleName_, unit, static_cast<KVAdvEnum::LoadType>(lt)) : nullptr;
        if (!obj) {
            KVLog::logWarning(TAG, "【警告】广告模板【 " + id + ":" + unit + "】创建广告实例对象错误");
            continue;
        }
        // The four lists grow together; picking relies on equal indexes in advObjectArray_ and
        // argWeights_.
        args_.push_back(unit);
        advObjectArray_.push_back(obj);
        argWeights_.push_back(w);
        loadTypes_.push_back(lt);
    }
    initSuccess_ = true;
}

int KVAdvTemplate::pickCapped(const std::vector<int>& weights) {
    int sum = 0;
    for (int w : weights) sum += w;
    // The cap makes a weight of 100 certain once it is reached, so with default weights the
    // objects are tried in list order. With weights 20 and 30 and r = 45, the first leaves 25 and
    // index 1 is returned.
    int r = std::min(KVTools::random(0, sum) + 1, 100);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] >= r) return static_cast<int>(i);
        r -= weights[i];
    }
    return -1;
}

KVAdvAD KVAdvTemplate::createAdvAD(const std::shared_ptr<KVAdvItem>& advItem) {
    auto self = shared_from_this();
    return KVAdvAD(std::make_shared<KVAdvDelegate>(
        advItem, [self](KVAdvDelegate& d) { self->openAdv(d.shared_from_this()); }));
}

void KVAdvTemplate::fail(const std::shared_ptr<KVAdvDelegate>& dele, const std::string& msg) {
    dele->addError(KVError(0, msg, "Template:" + templateId_));
    dele->setIsfail(true);
}

void KVAdvTemplate::openAdv(const std::shared_ptr<KVAdvDelegate>& dele) {
    if (!initSuccess_) return fail(dele, "该模板【" + templateId_ + "】未初始化成功，请检查配置");
    if (!KVAdvExpManager::calcExp(exp_)) return fail(dele, "该模板 calcExp false exp:" + exp_);
    findAdvObjectToOpenAdv(dele, advObjectArray_, argWeights_);
}

void KVAdvTemplate::findAdvObjectToOpenAdv(const std::shared_ptr<KVAdvDelegate>& dele,
                                           std::vector<std::shared_ptr<KVAdvObjectBase>> candidates,
                                           std::vector<int> weights) {
    int pick = candidates.empty() ? -1 : pickCapped(weights);
    // A pick of -1 ends the search just as an empty list does.
    if (pick < 0) return fail(dele, "该模板 所有广告对象都不可用");
    auto obj = candidates[pick];
    // Removing the object here lets the error handler capture only those not yet tried.
    candidates.erase(candidates.begin() + pick);
    weights.erase(weights.begin() + pick);
    KVAdvAD level = obj->createAdvAD(dele->advItem);
    level.bindSupDele(dele);
    // Holding the template also keeps its ad objects alive, which matters because their delegates'
    // callbacks use a plain this.
    auto self = shared_from_this();
    std::string tid = templateId_;
    KVAdvEnum::AdvType type = obj->advType();
    std::weak_ptr<KVAdvDelegate> weakDele = dele;
    // The fc update comes before the lock, so the failure is counted even if the request is gone;
    // only the search depends on the request.
    level.onError([self, weakDele, tid, type, candidates, weights](const std::vector<KVError>& errs) {
        KVAdvManager::updateExp(tid, type, KVAdvEnum::CountExp::fc);
        auto d = weakDele.lock();
        if (!d) return;
        d->addError(std::nullopt, errs);
        self->findAdvObjectToOpenAdv(d, candidates, weights);
    });
    level.onShow([tid, type] {
        KVLog::logInfo(TAG, "onShow");
        KVAdvManager::updateExp(tid, type, KVAdvEnum::CountExp::sc);
    });
    level.onClick([tid, type] {
        KVLog::logInfo(TAG, "onClick");
        KVAdvManager::updateExp(tid, type, KVAdvEnum::CountExp::cc);
    });
    level.onClose([tid, type](bool isUserClose) {
        KVLog::logInfo(TAG, std::string("onClose isUserClose:") + (isUserClose ? "True" : "False"));
        // A close that isn't the user's is logged but not counted.
        if (isUserClose) KVAdvManager::updateExp(tid, type, KVAdvEnum::CountExp::mcc);
    });
    // A video set to show is upgraded to CloseNotSkip; a click setting is kept for all types.
    KVAdvEnum::RewardType rt = rewardType_;
    if (rt == KVAdvEnum::RewardType::show && type == KVAdvEnum::AdvType::video)
        rt = KVAdvEnum::RewardType::CloseNotSkip;
    level.show(rt);
    // Runs after show returns, whatever came of it, so an object that fails inside show has its fc
    // update first.
    KVAdvManager::updateExp(tid, type, KVAdvEnum::CountExp::rc);
}

}  // namespace KVSDK
