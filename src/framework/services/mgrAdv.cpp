/*
 * Decides whether an advertising point may show, sends the request to the SDK and turns the
 * replies into events, rewards and music changes. hotfixRixa first builds rates, caps and
 * cool-downs from the tables; checkActive tests them; dispatchAdv starts the cool-downs, pauses
 * music and sends. The reply is matched to its point by the name inside userData and to an open
 * request through pendingRequests. The state is static and shared by all instances, and the
 * constructor has to run first, since it registers the reply handlers and fills the type table.
 */
#include "framework/services/mgrAdv.h"

#include <algorithm>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/core/build_config.h"
#include "framework/data/FileRecord.h"
#include "framework/data/ITEM_ID.h"
#include "framework/data/RecordMap.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/SdkBridge.h"
#include "framework/services/ServiceHooks.h"

using engine::Log;
using Json = nlohmann::ordered_json;
using namespace SdkStruct;

bool mgrAdv::bSoundPaused = false;
// Successful shows by point name, loaded in the constructor and saved after each counted show.
nlohmann::ordered_map<std::string, int> mgrAdv::advData;
std::map<std::string, mgrAdv::ADV_INFO> mgrAdv::advCnf;
// Keyed by point name, whereas advCnf is keyed by advertisement type; a point has to be out of
// both cool-downs.
std::map<std::string, mgrAdv::ADV_INFO> mgrAdv::advPointCnf;
std::map<std::string, std::vector<int>> mgrAdv::RIXA_RATIOS;
std::map<std::string, int> mgrAdv::pendingRequests;
std::shared_ptr<Timer> mgrAdv::musicTimer;

namespace {
const char* const ALL_TYPES[] = {AdvType::video, AdvType::interstitial, AdvType::banner, AdvType::url,
                                 AdvType::embedded};

// Gives nullopt for text that is not JSON or not an object. "{}" does parse, with an empty
// advName, so callers also need the null check on getAdvDb.
std::optional<AdvUserData> parseUserData(const std::string& text) {
    try {
        return Json::parse(text).get<AdvUserData>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string nameOnly(const std::string& advName) {
    AdvUserData u;
    u.advName = advName;
    return Json(u).dump();
}

// Position of value in list, or -1.
int indexOf(const std::vector<int>& list, int value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Answers 0 for an unknown list or an index outside it. For callers that means no cool-down, or a
// cap that getMaxCount reads as unlimited.
int entryAt(const std::map<std::string, std::vector<int>>& lists, const std::string& name, int index) {
    auto it = lists.find(name);
    if (it == lists.end() || index < 0 || index >= static_cast<int>(it->second.size())) return 0;
    return it->second[static_cast<size_t>(index)];
}
}  // namespace

mgrAdv::mgrAdv() {
    // One handler per answer: a later instance shares the first one's.
    if (!SdkBridge::hasCmd("/c/openAdvResult")) {
        SdkBridge::registerCmd<R_openAdvResult>("/c/openAdvResult", onAdvShowResult_V6);
        SdkBridge::registerCmd<R_openNativeAdvResult>("/c/openNativeAdvResult", openNativeAdvResult);
        SdkBridge::registerCmd<R_clickNativeAdvResult>("/c/clickNativeAdvResult", clickNativeAdvResult_V6);
        SdkBridge::registerCmd<R_clickAdvResult>("/c/clickAdvResult", clickAdvResult_V6);
        SdkBridge::registerCmd<R_closeAdvResult>("/c/closeAdvResult", closeAdvResult);
        SdkBridge::registerCmd<R_closeAdvResult>("/c/closeNativeAdvResult", closeNativeAdvResult);
    }
    for (const char* t : ALL_TYPES) advCnf[t] = ADV_INFO{};
    // Until this hook has run, advPointCnf is empty and getMaxCount returns 0 for points with a
    // rixaCountKey, so getActive refuses them, except videos in debug mode.
    db::rixa_db::onApplied = [] { hotfixRixa(); };
    RecordMap::load(RECORD_KEY, advData, "mgrAdv");
}

float mgrAdv::now() { return static_cast<float>(engine::Engine::instance().clock().time()); }

bool mgrAdv::hasAdv(const std::string& advName) { return getAdvDb(advName) != nullptr; }

const db::adv_db* mgrAdv::getAdvDb(const std::string& advName) {
    if (advName.empty()) return nullptr;
    return db::get_adv_db(advName);
}

void mgrAdv::saveRecord() { RecordMap::save(RECORD_KEY, advData); }

void mgrAdv::hotfixRixa() {
    Log::info("---> hotfixRixa");
    // Several rows can share one list and pick different entries from it; the sets make sure a
    // list is read once.
    std::set<std::string> rates, cds, counts;
    if (const auto* table = db::get_adv_db_map()) {
        for (const auto& [name, row] : *table) {
            if (!row.rixaKey.empty()) rates.insert(row.rixaKey);
            if (!row.rixaCdKey.empty()) cds.insert(row.rixaCdKey);
            if (!row.rixaCountKey.empty()) counts.insert(row.rixaCountKey);
        }
    }
    auto readLists = [](const std::set<std::string>& names, std::map<std::string, std::vector<int>>& into) {
        for (const auto& n : names) {
            // A name that is no field of the record gives no list; one of another type logs.
            if (Tools::containField<db::rixa_db>(n))
                into[n] = Tools::getFieldValue<db::rixa_db, db::cfg_ints>(n);
        }
    };
    readLists(rates, RIXA_RATIOS);
    std::map<std::string, std::vector<int>> cdLists, countLists;
    readLists(cds, cdLists);
    readLists(counts, countLists);
    // A running point cool-down survives a re-pushed configuration; only its length is new.
    std::map<std::string, ADV_INFO> previous;
    // The swap also empties advPointCnf, so points no longer in the table disappear.
    previous.swap(advPointCnf);
    if (const auto* table = db::get_adv_db_map()) {
        for (const auto& [name, row] : *table) {
            ADV_INFO info;
            if (auto old = previous.find(name); old != previous.end()) info.nextTime = old->second.nextTime;
            // With the list [30, 60, 90] and rixaCdIndex 2, the cool-down becomes 90.
            info.deltaTime = static_cast<float>(entryAt(cdLists, row.rixaCdKey, row.rixaCdIndex));
            info.maxCount = entryAt(countLists, row.rixaCountKey, row.rixaCountIndex);
            advPointCnf[name] = info;
        }
    }
    advCnf[AdvType::video].deltaTime = 0;
    // Only the length is replaced. A cool-down already running keeps its nextTime, and the new
    // length applies from the next dispatch.
    advCnf[AdvType::interstitial].deltaTime = db::rixa_db::ad_inst_cd;
    advCnf[AdvType::banner].deltaTime = 0;
}

// Returns 0 for an unknown or not yet configured point, which blocks it. A point without a count
// key, or with a configured cap of 0, gets 10000, in practice no limit.
int mgrAdv::getMaxCount(const std::string& advName) {
    const db::adv_db* row = getAdvDb(advName);
    if (!row) return 0;
    if (row->rixaCountKey.empty()) return 10000;
    auto it = advPointCnf.find(advName);
    if (it == advPointCnf.end()) return 0;
    return it->second.maxCount == 0 ? 10000 : it->second.maxCount;
}

bool mgrAdv::getActive(const db::adv_db& row) {
    if (build_config::DEBUG_MODE && row.advType == AdvType::video) {
        Log::info("调试模式下视频都是开启状态，方便测试功能，其他广告用rixa开启");
        return true;
    }
    auto type = advCnf.find(row.advType);
    // The cool-down belongs to the type: an interstitial sent at 100 with a deltaTime of 60 blocks
    // the other interstitial points too, until the clock reaches 160.
    if (type == advCnf.end() || !type->second.enable || type->second.nextTime > now()) {
        Log::info("广告无次数或广告类型CD中");
        return false;
    }
    int cap = getMaxCount(row.advName);
    auto shown = advData.find(row.advName);
    // With a cap of 3, a count of 2 still passes and 3 does not. A point with no entry has not
    // been counted yet and needs just a cap above 0.
    bool ok = shown != advData.end() ? shown->second < cap : cap > 0;
    if (!ok) Log::info("广告点无次数");
    return ok;
}

bool mgrAdv::checkActive(const std::string& advName, bool) {
    const db::adv_db* row = getAdvDb(advName);
    if (!row) {
        Log::info("广告db无效");
        return false;
    }
    if (!getActive(*row)) return false;
    // Goes with the shortcut in getActive: a video in debug mode also skips the rate and the
    // point's own cool-down.
    if (build_config::DEBUG_MODE && row->advType == AdvType::video) return true;
    int index = row->rixaIndex;
    if (row->advType == AdvType::banner) {
        // The switch list holds numbers counted from 1, and the position found there selects the
        // rate. With rixaIndex 2 and switches [1, 3], the search is for 3, found at position 1, so
        // the second rate applies.
        index = indexOf(db::rixa_db::ad_banner_switchs, row->rixaIndex + 1);
        if (index < 0) {
            Log::info("banner广告没有开启");
            return false;
        }
    } else if (row->advType == AdvType::interstitial) {
        index = indexOf(db::rixa_db::ad_interstitial_switchs, row->rixaIndex + 1);
        if (index < 0) {
            Log::info("插屏广告没有开启");
            return false;
        }
    }
    // Stays in force when the row's rate list is missing or too short for the index.
    int rate = row->defaultRate;
    auto list = RIXA_RATIOS.find(row->rixaKey);
    if (list != RIXA_RATIOS.end() && index >= 0 && index < static_cast<int>(list->second.size()))
        rate = list->second[static_cast<size_t>(index)];
    // A caller that runs checkActive and then dispatchAdv without ignoreCheck passes through this
    // draw twice, so the second answer can differ from the first.
    if (!Tools::randomEnable(rate)) {
        Log::info("广告概率无效");
        return false;
    }
    auto point = advPointCnf.find(advName);
    if (point != advPointCnf.end() && point->second.nextTime > now()) {
        Log::info("广告点CD中");
        return false;
    }
    return true;
}

void mgrAdv::pauseMusicFor(const db::adv_db& row) {
    // Music that is already off is not marked as paused; otherwise the result would switch it on
    // against the player's setting.
    if (!row.pauseSound || !ServiceHooks::isMusicOn || !ServiceHooks::isMusicOn()) return;
    bSoundPaused = true;
    if (ServiceHooks::pauseMusic) ServiceHooks::pauseMusic();
    // A result that never comes must not leave the music off for good.
    if (musicTimer) musicTimer->stop();
    // The earlier timer was stopped just above, so a second advertisement gets the full wait and
    // is not cut short by the first one's.
    musicTimer = Timer::callLater(RESULT_WAIT_SECONDS, [] {
        if (!bSoundPaused) return;
        Log::warn("mgrAdv: no advertisement result in time, music resumes");
        resumeMusic();
    });
}

void mgrAdv::resumeMusic() {
    if (musicTimer) musicTimer->stop();
    // Makes repeated calls harmless: when the timer has already resumed the music, a late result
    // does nothing here.
    if (!bSoundPaused) return;
    bSoundPaused = false;
    if (ServiceHooks::resumeMusic) ServiceHooks::resumeMusic();
}

bool mgrAdv::dispatchAdv(const std::string& advName, const std::string& param, bool ignoreCheck, bool) {
    const db::adv_db* row = getAdvDb(advName);
    if (!row) return false;
    Log::info("调用广告" + advName);
    // ignoreCheck skips the caps, rates and cool-downs, but the cool-downs below are still
    // started.
    if (!ignoreCheck && !checkActive(advName)) return false;
    pauseMusicFor(*row);
    float t = now();
    auto type = advCnf.find(row->advType);
    // Cool-downs count from the request, not from its result, so an advertisement that fails to
    // show uses them up as well. The show count, in contrast, rises on success.
    if (type != advCnf.end()) type->second.nextTime = t + type->second.deltaTime;
    auto point = advPointCnf.find(advName);
    if (point != advPointCnf.end()) point->second.nextTime = t + point->second.deltaTime;
    Log::info("触发广告" + advName);
    if (!row->tag.empty()) GameStatistics::statisVideoPointEvent(row->tag, "2");
    dispatchToSdk(*row, param);
    return true;
}

void mgrAdv::dispatchToSdk(const db::adv_db& row, const std::string& param) {
    AdvUserData u;
    u.advName = row.advName;
    u.param = param;
    if (row.advType == AdvType::video) KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_VISIBLE, true);
    // The panel is requested before the advertisement, because openNativeAdvResult drops banner
    // data when no banner is open.
    if (row.advType == AdvType::banner && ServiceHooks::showBanner) ServiceHooks::showBanner();
    // Counted before sending: a backend that answers inside sendToSdk would otherwise find no open
    // request, and its result would be dropped.
    ++pendingRequests[row.advName];
    SdkBridge::sendToSdk("/c/openAdv", C_openAdv{row.advId, Json(u).dump(), row.tag});
}

void mgrAdv::statisVideoShow(const std::string& advName) {
    const db::adv_db* row = getAdvDb(advName);
    if (row && !row->tag.empty()) GameStatistics::statisVideoPointEvent(row->tag, "1");
}

void mgrAdv::onAdvShowResult_V6(const R_openAdvResult& r) {
    auto user = parseUserData(r.userData);
    const db::adv_db* row = user ? getAdvDb(user->advName) : nullptr;
    if (!row) {
        Log::error("mgrAdv.onAdvShowResult userData数据异常:" + r.userData);
        // Without a point there is no request to settle, but the music must not wait for the
        // timer.
        resumeMusic();
        return;
    }
    // Leaves the request open, so a later 0 or 1 for the same point is still honoured. Paused
    // music waits for that result or for the timer.
    if (r.code != 0 && r.code != 1) {
        Log::info("广告未知code:" + std::to_string(r.code));
        return;
    }
    // Results carry no request id: honour one result per request sent for this point.
    auto pending = pendingRequests.find(user->advName);
    // After two requests the count is 2; two results are accepted and a third stops here, so a
    // repeated reply cannot give a reward or raise the show count twice.
    if (pending == pendingRequests.end() || pending->second <= 0) {
        Log::warn("mgrAdv: result without an outstanding request dropped: " + user->advName);
        return;
    }
    if (--pending->second == 0) pendingRequests.erase(pending);
    if (row->pauseSound) resumeMusic();
    const bool video = row->advType == AdvType::video;
    if (r.code == 1) {
        // Points without a count key have no configured cap, so their shows are not recorded.
        if (!row->rixaCountKey.empty()) {
            advData[user->advName] = advData.count(user->advName) ? advData[user->advName] + 1 : 1;
            saveRecord();
        }
        if (video) {
            KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_VISIBLE, false);
            if (mItem::Inst) mItem::Inst->addItem(ITEM_ID::DAILY_ADED_COUNT_CHALLENGE, 1, -1);
        }
        KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, *user);
        Log::info("广告弹出成功:" + user->advName);
        return;
    }
    // The failure event goes out before SDK_VIDEO_VISIBLE turns false; on success the order is the
    // other way round. Listeners to both must not rely on one order.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_FAIL, *user);
    if (video) {
        KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_VISIBLE, false);
        ServiceHooks::toast(r.msg.empty() ? "广告播放失败." : r.msg);
    }
}

void mgrAdv::closeAdv(const std::string& advName) {
    const db::adv_db* row = getAdvDb(advName);
    if (!row) return;
    Log::info("mgrAdv.closeAdv " + advName);
    // A banner can consist of the game's own panel, a native advertisement and the SDK's one, so
    // the panel is hidden and both close commands are sent.
    if (row->advType == AdvType::banner) {
        if (ServiceHooks::hasBanner && ServiceHooks::hasBanner() && ServiceHooks::hideBanner)
            ServiceHooks::hideBanner();
        closeNativeAdv(advName, false);
    }
    SdkBridge::sendToSdk("/c/closeAdv", C_closeAdv{row->advId, nameOnly(advName)});
}

void mgrAdv::closeNativeAdv(const std::string& advName, bool bManualClose) {
    const db::adv_db* row = getAdvDb(advName);
    if (!row) return;
    SdkBridge::sendToSdk("/c/closeNativeAdv",
                         C_closeNativeAdv{row->advId, bManualClose ? 1 : 0, nameOnly(advName)});
}

void mgrAdv::onNativeAdvClick(const std::string& advName, AdvUserData* userData) {
    const db::adv_db* row = getAdvDb(advName);
    if (!row) return;
    // Changes the caller's record, which stays marked as clicked after the call. userData may be
    // null; the command then carries the text "null".
    if (userData) userData->bClick = true;
    Json u = userData ? Json(*userData) : Json(nullptr);
    SdkBridge::sendToSdk("/c/clickNativeAdv", C_clickNativeAdv{row->advId, u.dump(), row->tag});
}

void mgrAdv::openNativeAdvResult(const R_openNativeAdvResult& r) {
    Log::info("mgrAdv:openNativeAdvResult code:" + std::to_string(r.code));
    if (r.code != 1) {
        Log::info("打开原生广告失败:" + r.msg);
        return;
    }
    auto user = parseUserData(r.userData);
    const db::adv_db* row = user ? getAdvDb(user->advName) : nullptr;
    if (!row) {
        Log::error("mgrAdv.openNativeAdvResult userData数据异常");
        return;
    }
    NativeAdvLoadedData data{r.nativeData, *user};
    if (row->advType == AdvType::interstitial) {
        if (ServiceHooks::openInterstitial) ServiceHooks::openInterstitial(data);
        return;
    }
    // Types other than interstitial end up here. If the banner was closed while its content was
    // loading, the data is dropped.
    if (!ServiceHooks::hasBanner || !ServiceHooks::hasBanner()) return;
    // Captures data by value, since whenBannerLoaded may run the action after this function has
    // returned.
    auto send = [data] { KVEventDispatcher::DispatchEventImm(BASE_MSG::NATIVE_ADV_LOADED, data); };
    if (ServiceHooks::whenBannerLoaded)
        ServiceHooks::whenBannerLoaded(send);
    else
        send();
}

void mgrAdv::clickNativeAdvResult_V6(const R_clickNativeAdvResult&) { Log::info("这个消息好像没有作用"); }

// A close needs no answer from the game: the reply only confirms it.
void mgrAdv::closeAdvResult(const R_closeAdvResult& r) {
    Log::info("mgrAdv:closeAdvResult code:" + std::to_string(r.code) + " advId:" + r.advId);
}

void mgrAdv::closeNativeAdvResult(const R_closeAdvResult& r) {
    Log::info("mgrAdv:closeNativeAdvResult code:" + std::to_string(r.code) + " advId:" + r.advId);
}

void mgrAdv::clickAdvResult_V6(const R_clickAdvResult& r) {
    Log::info("mgrAdv:clickAdvResult code:" + std::to_string(r.code));
    if (r.code != 1) return;
    auto user = parseUserData(r.userData);
    // The click counts even when its userData cannot be read, so ADV_CLICK_SUC listeners must cope
    // with an empty payload.
    if (user)
        KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLICK_SUC, *user);
    else
        KVEventDispatcher::DispatchEventImm(BASE_MSG::ADV_CLICK_SUC, std::any());
}

// Clears memory only: saved counts stay in the record, and the reply handlers stay in SdkBridge
// until its own reset. A new mgrAdv has to be constructed afterwards, because getActive refuses
// types missing from advCnf.
void mgrAdv::reset() {
    bSoundPaused = false;
    advData.clear();
    advCnf.clear();
    advPointCnf.clear();
    RIXA_RATIOS.clear();
    pendingRequests.clear();
    if (musicTimer) musicTimer->stop();
    musicTimer.reset();
}
