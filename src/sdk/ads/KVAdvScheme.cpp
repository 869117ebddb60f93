/*
 * Serves a request by opening one of the scheme's templates and, each time one fails, another from
 * those left. The constructor resolves the template ids through lookup and keeps ids, templates
 * and weights in step. openAdv checks the condition once, then findTemplateToOpenAdv calls itself
 * from the error handler until a template holds or none can be picked.
 */
#include "sdk/ads/KVAdvScheme.h"

#include <algorithm>

#include "sdk/ads/KVAdvExpManager.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {

KVAdvScheme::KVAdvScheme(const Json& value, const KVAdvTemplate::Callback& lookup)
    : schemeData_(value.is_object() ? value : Json::object()) {
    const Json* v = &schemeData_;
    exp_ = KVTools::getStringValue(v, "exp").value_or("");
    int w = 100;
    if (const Json* wv = KVTools::GetJsonData(v, "weight")) KVTools::asStrictInt(*wv, w);
    weight_ = std::min(w, 100);
    const Json* tids = KVTools::GetJsonData(v, "tids");
    std::string warn =
        "【警告】策略【 " + KVTools::dump(schemeData_) + " 】缺少必配字段tids,或该字段格式非法";
    if (!tids || !tids->is_array()) {
        KVLog::logWarning(TAG, warn);
        return;
    }
    const Json* weights = KVTools::GetJsonData(v, "tidWeights");
    // The weight is read at the index in tids, before any entry is skipped. With tids a, b, c,
    // weights 50, 30, 20 and b unknown, a keeps 50 and c keeps 20.
    for (size_t i = 0; i < tids->size(); ++i) {
        int tw = 100;
        if (weights && weights->is_array() && i < weights->size()) {
            if (!KVTools::asStrictInt((*weights)[i], tw)) tw = 100;
        }
        if (!(*tids)[i].is_string()) continue;
        std::string id = (*tids)[i].get<std::string>();
        auto t = lookup ? lookup(id) : nullptr;
        if (!t) {
            KVLog::logWarning(TAG, warn);
            continue;
        }
        tids_.push_back(id);
        templates_.push_back(t);
        tidWeights_.push_back(tw);
    }
    // Set even if every template was dropped; such a scheme fails when it is opened.
    initSuccess_ = true;
}

KVAdvAD KVAdvScheme::createAdvAD(const std::shared_ptr<KVAdvItem>& advItem) {
    // The callback's shared pointer keeps the scheme alive until the delegate lets go of it.
    auto self = shared_from_this();
    return KVAdvAD(std::make_shared<KVAdvDelegate>(
        advItem, [self](KVAdvDelegate& d) { self->openAdv(d.shared_from_this()); }));
}

void KVAdvScheme::fail(const std::shared_ptr<KVAdvDelegate>& dele, const std::string& msg) {
    dele->addError(KVError(0, msg, "KVAdvScheme"));
    dele->setIsfail(true);
}

void KVAdvScheme::openAdv(const std::shared_ptr<KVAdvDelegate>& dele) {
    if (!KVAdvExpManager::calcExp(exp_)) return fail(dele, "该策略 calcExp false exp:" + exp_);
    findTemplateToOpenAdv(dele, templates_, tidWeights_);
}

void KVAdvScheme::findTemplateToOpenAdv(const std::shared_ptr<KVAdvDelegate>& dele,
                                        std::vector<std::shared_ptr<KVAdvTemplate>> candidates,
                                        std::vector<int> weights) {
    int pick = candidates.empty() ? -1 : KVAdvTemplate::pickCapped(weights);
    if (pick < 0) return fail(dele, "该策略 所有模板都不可用");
    auto t = candidates[pick];
    // Taken out of both copies, so a template is tried once per request and the indexes still
    // match.
    candidates.erase(candidates.begin() + pick);
    weights.erase(weights.begin() + pick);
    KVAdvAD level = t->createAdvAD(dele->advItem);
    level.bindSupDele(dele);
    auto self = shared_from_this();
    std::weak_ptr<KVAdvDelegate> weakDele = dele;
    // Installed before show, which may fail at once. The weak pointer ends the search if the
    // request is gone; otherwise the failed level's errors are added to it before the next try.
    level.onError([self, weakDele, candidates, weights](const std::vector<KVError>& errs) {
        auto d = weakDele.lock();
        if (!d) return;
        d->addError(std::nullopt, errs);
        self->findTemplateToOpenAdv(d, candidates, weights);
    });
    level.show(KVAdvEnum::RewardType::show);
}

}  // namespace KVSDK
