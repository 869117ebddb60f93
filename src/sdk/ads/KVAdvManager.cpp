/*
 * Turns the remote ad list into templates and slots and runs the ads that the game requests.
 * startWork first collects object factories from the channel modules and then reads the list,
 * since createObject finds nothing until the factories are in place. openAdvForAdvId looks up the
 * slot, builds an ad chain from it and keeps the chain in playingADCache until it closes or fails;
 * closing and clicking find it there by id. The counter keys are rebuilt with the templates, so
 * that conditions can refer to them.
 */
#include "sdk/ads/KVAdvManager.h"

#include "sdk/ads/KVAdvExpManager.h"
#include "sdk/ads/KVAdvItem.h"
#include "sdk/core/KVConstant.h"
#include "sdk/core/KVModuleRegistry.h"
#include "sdk/core/KVRixa.h"
#include "sdk/core/KVSDKEventDispatcher.h"
#include "sdk/core/KVSdkManager.h"
#include "sdk/statistics/KVStatisManager.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {

void KVAdvManager::Init() {
    KVLog::logInfo(TAG, "Init");
    // isAllowPlay measures the launch cool-down from this moment.
    initTime = KVTools::localMillis();
    KVSDKEventDispatcher::getInstance().on(KVCmd::CMD_SDK_RIXA_DID_CHANGE, 2,
                                           [this](KVEvent&) { rixaDidChange(); });
}

KVAdvManager::~KVAdvManager() {
    for (auto& [id, ad] : playingADCache) {
        KVAdvAD copy = ad;
        copy.destroy();
    }
}

void KVAdvManager::startWork() {
    auto& self = Instance();
    self.creatAdvBase();
    self.rixaDidChange();
}

void KVAdvManager::openAdv(const std::string& advId, const Json& advData, Callback callback) {
    Instance().openAdvForAdvId(advId, advData, std::move(callback));
}
void KVAdvManager::closeAdv(const std::string& advId, bool isUserClose) {
    Instance().closeAdvForAdvId(advId, isUserClose);
}
void KVAdvManager::clickAdv(const std::string& advId) { Instance().clickAdvForAdvId(advId); }

// Each check returns before anything is cleared, so an incomplete list leaves the previous
// templates, slots and counter keys in use. updateAdvExpKey has to follow updateAdv because it
// reads the new template ids.
void KVAdvManager::rixaDidChange() {
    auto list = KVRixa::GetJsonData("o_sdk_adv_show_list");
    if (!list || !list->is_object()) {
        KVLog::logWarning(TAG, "adv show list is null, please check");
        return;
    }
    const Json* templates = KVTools::GetJsonData(&*list, "templates");
    if (!templates || !templates->is_object()) {
        KVLog::logWarning(TAG, "templates is null,please check");
        return;
    }
    const Json* slots = KVTools::GetJsonData(&*list, "advSlots");
    if (!slots || !slots->is_object()) {
        KVLog::logWarning(TAG, "advSlots is null,please check");
        return;
    }
    updateAdv(*templates, *slots);
    updateAdvExpKey();
}

// Replaces the templates and slots but leaves playingADCache alone, so running ads keep their
// entries.
void KVAdvManager::updateAdv(const Json& templates, const Json& advSlots) {
    advTemplateCache.clear();
    advSlotCache.clear();
    templateOrder_.clear();
    KVAdvObjectBase::Callback factory = [this](const std::string& m, const std::string& a,
                                               KVAdvEnum::LoadType l) { return createObject(m, a, l); };
    for (auto it = templates.begin(); it != templates.end(); ++it) {
        advTemplateCache[it.key()] = std::make_shared<KVAdvTemplate>(it.key(), it.value(), factory);
        templateOrder_.push_back(it.key());
    }
    // Looks in the cache at the time of the call and gives null for an unknown id. Templates are
    // filled in before the slots so that a slot can already find them while it is being
    // constructed.
    KVAdvTemplate::Callback lookup = [this](const std::string& id) -> std::shared_ptr<KVAdvTemplate> {
        auto it = advTemplateCache.find(id);
        return it == advTemplateCache.end() ? nullptr : it->second;
    };
    for (auto it = advSlots.begin(); it != advSlots.end(); ++it) {
        auto s = std::make_shared<KVAdvSlot>(it.key(), it.value(), lookup);
        advSlotCache[it.key()] = s;
        // Aliases point to the same slot object as the main id. If two entries claim one id, the
        // one written last wins.
        for (auto& alias : s->subAids()) advSlotCache[alias] = s;
    }
}

void KVAdvManager::creatAdvBase() {
    allAdvObjectTypeCache.clear();
    advObjectTypeToAdvBaseCache.clear();
    for (const auto& full : KVSdkManager::getAllAdvBaseTypes()) {
        const auto* factory = KVModuleRegistry::find(full);
        if (!factory) continue;
        auto module = (*factory)();
        auto* base = dynamic_cast<KVAdvBase*>(module.get());
        if (!base) continue;
        // The module is constructed before it is asked for its types. The raw pointer kept for
        // each type stays valid when the unique_ptr moves into advBaseModules_, because the module
        // itself does not move.
        base->construct(full);
        for (auto& t : base->getTypesFromAdvObject()) {
            allAdvObjectTypeCache[t.name] = t.create;
            advObjectTypeToAdvBaseCache[t.name] = base;
        }
        advBaseModules_.push_back(std::move(module));
    }
}

// Reuses the object that the module already has for this name and argument, and creates one only
// if there is none. A new object is set up before it is bound, and the caller gets what the module
// returns after binding, which can be null.
std::shared_ptr<KVAdvObjectBase> KVAdvManager::createObject(const std::string& moduleName,
                                                            const std::string& arg,
                                                            KVAdvEnum::LoadType loadType) {
    auto it = allAdvObjectTypeCache.find(moduleName);
    if (it == allAdvObjectTypeCache.end()) {
        KVLog::logWarning(TAG, "没有该广告模块 " + moduleName);
        return nullptr;
    }
    // Both maps are filled together in creatAdvBase, so a name found in the first has a module
    // here.
    KVAdvBase* module = advObjectTypeToAdvBaseCache[moduleName];
    if (auto existing = module->boundObject(moduleName, arg)) return existing;
    auto obj = it->second();
    if (!obj) return nullptr;
    obj->setup(arg, loadType);
    module->bindSubAdvObject(obj);
    return module->boundObject(moduleName, arg);
}

std::shared_ptr<KVAdvSlot> KVAdvManager::slot(const std::string& id) const {
    auto it = advSlotCache.find(id);
    return it == advSlotCache.end() ? nullptr : it->second;
}

void KVAdvManager::openAdvForAdvId(const std::string& advId, const Json& advData, Callback callback) {
    auto item = std::make_shared<KVAdvItem>(advId, Json::parse(KVTools::dump(advData)));
    // Posted before the checks, so refused requests are counted as well.
    KVStatisManager::postStatisTypeNameData(
        {"advInfo", "", "", "totalAdvRequest", "", "", advId, item->tag, "", "", ""});
    auto s = slot(advId);
    if (!s) {
        item->openFail(KVError(0, "该广告位【" + advId + "】未配置广告", "KVAdvManager"));
        if (callback) callback(*item);
        return;
    }
    // An id can have one ad at a time; the entry stays after a reward and goes on close or error.
    if (playingADCache.count(advId)) {
        item->openFail(KVError(0, "广告位【" + advId + "】已有广告请求中或正在展示", "KVAdvManager"));
        if (callback) callback(*item);
        return;
    }
    KVAdvAD ad = s->createAdvAD(item);
    // One answer per request: a failure or close after the reward sends nothing more.
    auto answered = std::make_shared<bool>(false);
    auto answer = [item, callback, answered] {
        if (*answered) return;
        *answered = true;
        if (callback) callback(*item);
    };
    // Identifies this particular chain, so that a late event from an old ad cannot remove a newer
    // one opened under the same id. The reference is weak so that the callbacks do not keep the
    // chain alive.
    std::weak_ptr<KVAdvDelegate> level = ad.dele;
    auto release = [this, advId, level] {
        auto it = playingADCache.find(advId);
        if (it == playingADCache.end() || it->second.dele != level.lock()) return;
        // The copy keeps the chain alive past the erase. Erasing before destroy means that an
        // event raised during destroy finds no entry and does not release twice.
        KVAdvAD done = it->second;
        playingADCache.erase(it);
        done.destroy();  // the finished chain lets go of its templates and ad objects
    };
    // The game is answered at the reward, without waiting for the close. The chain is not released
    // here, because the ad may still be on screen.
    ad.onReward([item, answer] {
        if (item->state == KVAdvItem::ItemState::fail) return;
        item->resultData.reset();
        item->state = KVAdvItem::ItemState::success;
        answer();
    });
    ad.onClose([item, answer, release](bool) {
        // Releasing before the answer frees the id, so the game's callback can open the same ad
        // again at once. After a reward the close only releases.
        release();
        if (item->state != KVAdvItem::ItemState::success) {
            item->openFail(KVError(0, "广告已经关闭", ""));
            answer();
        }
    });
    ad.onError([item, answer, release, answered](const std::vector<KVError>& errs) {
        release();
        if (*answered) {
            KVLog::logWarning(TAG, "failure after the answer to " + item->advId + " ignored");
            return;
        }
        item->openFail(std::nullopt, errs);
        answer();
    });
    // Stored before show, because an ad that ends during that call must find its entry to release;
    // otherwise the finished chain would be stored afterwards and block the id.
    playingADCache.emplace(advId, ad);
    ad.show(KVAdvEnum::RewardType::show);
}

void KVAdvManager::closeAdvForAdvId(const std::string& advId, bool isUserClose) {
    auto it = playingADCache.find(advId);
    if (it == playingADCache.end()) {
        KVLog::logInfo(TAG, "该广告位【" + advId + "】并未播放广告");
        return;
    }
    // Works on a copy because closing can run the onClose handler, which erases the map entry.
    KVAdvAD ad = it->second;
    ad.close(isUserClose);
}

void KVAdvManager::clickAdvForAdvId(const std::string& advId) {
    auto it = playingADCache.find(advId);
    if (it == playingADCache.end()) {
        KVLog::logInfo(TAG, "该广告位【" + advId + "】并未播放广告");
        return;
    }
    KVAdvAD ad = it->second;
    ad.click();
}

// Raises one counter for the template and one for the ad type in each of 5 periods. When the keys
// are listed, these 10 updates match the save countdown in KVAdvExpManager, so each event leads to
// one storage write.
void KVAdvManager::updateExp(const std::string& templateId, KVAdvEnum::AdvType advType,
                             KVAdvEnum::CountExp c) {
    for (int d = 0; d < 5; ++d) {
        std::string letter = KVAdvEnum::name(static_cast<KVAdvEnum::DateExp>(d));
        KVAdvExpManager::updateExpValue(letter + "tid" + templateId + "." + KVAdvEnum::name(c));
        KVAdvExpManager::updateExpValue(letter + "atype" + KVAdvEnum::name(advType) + "." +
                                        KVAdvEnum::name(c));
    }
}

// Built once, with 5 periods times 5 counts, or 25 keys, for each ad type. The spelling must match
// updateExp exactly, since counters ignore unlisted keys.
const std::vector<std::string>& KVAdvManager::systemExpKeyArray() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (int d = 0; d < 5; ++d)
            for (int t = 0; t < KVAdvEnum::ADV_TYPE_COUNT; ++t)
                for (int c = 0; c < 5; ++c)
                    out.push_back(KVAdvEnum::name(static_cast<KVAdvEnum::DateExp>(d)) + "atype" +
                                  KVAdvEnum::name(static_cast<KVAdvEnum::AdvType>(t)) + "." +
                                  KVAdvEnum::name(static_cast<KVAdvEnum::CountExp>(c)));
        return out;
    }();
    return keys;
}

// Adds 25 keys per template to the system keys, so two templates add 50, and replaces the earlier
// list.
void KVAdvManager::updateAdvExpKey() {
    std::vector<std::string> keys = systemExpKeyArray();
    auto& self = Instance();
    for (int d = 0; d < 5; ++d)
        for (auto& tid : self.templateOrder_)
            for (int c = 0; c < 5; ++c)
                keys.push_back(KVAdvEnum::name(static_cast<KVAdvEnum::DateExp>(d)) + "tid" + tid + "." +
                               KVAdvEnum::name(static_cast<KVAdvEnum::CountExp>(c)));
    KVAdvExpManager::updateExpKeys(keys);
}

// The comparison is strict: with a cool-down of 30000, an ad is still refused exactly 30000 ms
// after Init.
bool KVAdvManager::isAllowPlay(KVAdvEnum::AdvType adType) {
    return KVTools::localMillis() - Instance().initTime > KVAdvEnum::getLaunchCd(adType);
}

}  // namespace KVSDK
