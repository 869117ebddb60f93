/*
 * Queues statistics records, keeps a copy of the queue in the save record and posts them in
 * batches. setUploadParams must come first: it stores the ids, loads the saved queue through init
 * and sets enable. Each event method then builds its fields for insertToCacheList, which saves the
 * queue and either flushes it or restarts the timer that will. uploadToServer takes a batch off
 * the front, and its done callback settles it: a failed batch returns to the queue, and the timer
 * runs again while records are left.
 */
#include "framework/services/GameStatisticsHttp.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/net/WebClient.h"
#include "framework/assets/KVWebRequest.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/services/GameStatistics.h"

namespace {

using json = nlohmann::ordered_json;

// The keys written here are the ones fromJson demands, so both must change together.
json toJson(const std::vector<GameStatisticsHttp::CachedItem>& items) {
    json arr = json::array();
    for (const auto& i : items) arr.push_back({{"typeid", i.typeid_}, {"updata", i.updata}});
    return arr;
}

std::vector<GameStatisticsHttp::CachedItem> fromJson(const std::string& text) {
    std::vector<GameStatisticsHttp::CachedItem> out;
    // With exceptions off, a broken text parses to a discarded value, which is not an array and so
    // takes the branch below.
    json arr = json::parse(text, nullptr, false);
    if (!arr.is_array()) {
        engine::Log::warn("GameStatisticsHttp: the cached records are damaged, dropped");
        return out;
    }
    for (const auto& e : arr) {
        // A malformed entry is skipped alone and the others survive. contains comes before the
        // lookup because operator[] on a const object needs the key to exist. Fields that are not
        // texts keep their JSON form, so 5 becomes "5".
        if (!e.is_object() || !e.contains("typeid") || !e["typeid"].is_string() || !e.contains("updata") ||
            !e["updata"].is_array())
            continue;
        GameStatisticsHttp::CachedItem item{e["typeid"].get<std::string>(), {}};
        for (const auto& f : e["updata"])
            item.updata.push_back(f.is_string() ? f.get<std::string>() : f.dump());
        out.push_back(std::move(item));
    }
    return out;
}

const char* flag(bool b) { return b ? "1" : "0"; }

}  // namespace

void GameStatisticsHttp::setUploadParams(const std::string& sid, const std::string& ch,
                                         const std::string& uid, const std::string& md5) {
    statisticsId = sid;
    channelId = ch;
    updataUid = uid;
    updataMd5 = md5;
    // An empty md5 is accepted. The values above are stored even when this returns, and an enable
    // set earlier stays set.
    if (sid.empty() || ch.empty() || uid.empty()) return;
    // Must follow the assignments, as init may flush at once and flushCache refuses an empty
    // updataUid. inited_ keeps a second call from loading the saved records twice.
    if (!inited_) init();
    enable = true;
}

void GameStatisticsHttp::init() {
    inited_ = true;
    _uploadTimer = Timer::create(
        1.0f, 1, [] { flushCache(); }, nullptr, false);
    if (auto saved = FileRecord::getData(KEY_ARR_DATA); saved && !saved->empty()) {
        auto items = fromJson(*saved);
        // Saved records go in front, so they are sent ahead of newer ones.
        _postCachedList.insert(_postCachedList.begin(), items.begin(), items.end());
        flushCache();
    }
}

void GameStatisticsHttp::saveCache() { FileRecord::setData(KEY_ARR_DATA, toJson(_postCachedList).dump()); }

void GameStatisticsHttp::startTimer() {
    // There is no timer before init or after reset.
    if (!_uploadTimer) return;
    _uploadTimer->stop();
    _uploadTimer->start();
}

void GameStatisticsHttp::insertToCacheList(int type, const std::vector<std::string>& fields) {
    if (!enable) {
        engine::Log::info("统计不可用");
        return;
    }
    // The ids are fixed when the record is made: statisticsId "12" with type 7 gives "12-7",
    // whatever setUploadParams stores later.
    CachedItem item{statisticsId + "-" + std::to_string(type),
                    {Tools::formatFullTime(), updataUid, updataMd5}};
    item.updata.insert(item.updata.end(), fields.begin(), fields.end());
    _postCachedList.push_back(std::move(item));
    saveCache();
    // Strictly greater, so with FLUSH_AT at 10 the eleventh waiting record flushes at once, while
    // ten still wait for the timer.
    if (_postCachedList.size() > FLUSH_AT) {
        flushCache();
    } else {
        startTimer();
    }
}

void GameStatisticsHttp::flushCache() {
    if (updataUid.empty()) {
        engine::Log::warn("未设置上传参数.");
        return;
    }
    uploadToServer();
}

void GameStatisticsHttp::uploadToServer() {
    if (_postCachedList.empty()) return;
    // A queue of 250 goes out as 100, 100 and 50, the later batches being started by the timer
    // after each success.
    size_t n = std::min(MAX_BATCH, _postCachedList.size());
    // Shared with the callback, which can outlive this call. Records added meanwhile join the
    // queue and not this batch.
    auto batch = std::make_shared<std::vector<CachedItem>>(_postCachedList.begin(),
                                                           _postCachedList.begin() + static_cast<long>(n));
    _postCachedList.erase(_postCachedList.begin(), _postCachedList.begin() + static_cast<long>(n));
    auto done = [batch](bool ok, const std::string&) {
        if (!ok) {
            // Back at the end of the cache, for the next try.
            _postCachedList.insert(_postCachedList.end(), batch->begin(), batch->end());
            saveCache();
            startTimer();
            engine::Log::warn("tally fail.");
            return;
        }
        // Saving now drops the sent batch from the save record as well.
        saveCache();
        if (!_postCachedList.empty()) startTimer();
    };
    KVWebRequest::Init();
    KVWebRequest* web = KVWebRequest::Inst();
    // Without a requester or an absolute address the batch takes the same path as a failed post
    // and goes back to the queue.
    if (!web || !engine::WebClient::isAbsoluteUrl(MULT_UPLOAD_SERVER_URL)) return done(false, "");
    web->PostRequest(MULT_UPLOAD_SERVER_URL, engine::HttpHeaders{{"updata", toJson(*batch).dump()}}, done);
}

void GameStatisticsHttp::onCommonEvent(int eventId, const std::string& p1, const std::string& p2,
                                       bool bGuiding) {
    insertToCacheList(TYPE_CUSTOM_EVENT,
                      {std::to_string(eventId), p1, p2, "1.0.0", "sdk.ver", channelId, flag(bGuiding)});
}

void GameStatisticsHttp::onGameStart() {
    insertToCacheList(TYPE_GAME_START, {"IMSI", "ICCID", build_config::GAME_ID, build_config::GAME_ID, "",
                                        channelId, "1.0.0", "android.ver", "gameStart"});
}

void GameStatisticsHttp::onVideoPointEvent(const std::string& id, const std::string& state, bool bGuiding) {
    insertToCacheList(TYPE_VIDEO_POINT_SWITCH_INFO,
                      {id, state, "1.0.0", "sdk.ver", channelId, flag(bGuiding)});
}

void GameStatisticsHttp::onCurrency(const std::string& itemId, bool add, int amountDelta,
                                    const std::string& reason, bool bGuiding) {
    // Gains and losses share one record type; the second field tells them apart, not the sign of
    // the amount.
    insertToCacheList(TYPE_CURRENCY_INFO, {itemId, add ? "1" : "0", std::to_string(amountDelta), reason,
                                           "1.0.0", "sdk.ver", channelId, flag(bGuiding)});
}

void GameStatisticsHttp::onAddItemAmount(const std::string& itemId, int amountDelta,
                                         const std::string& reason, bool bGuiding) {
    onCurrency(itemId, true, amountDelta, reason, bGuiding);
}

void GameStatisticsHttp::onSubItemAmount(const std::string& itemId, int amountDelta,
                                         const std::string& reason, bool bGuiding) {
    onCurrency(itemId, false, amountDelta, reason, bGuiding);
}

// Writes the counters of GameStatistics, not the queue held here.
void GameStatisticsHttp::logAllData() {
    GameStatistics::logAllData();
    std::string text = "--- statistics start ---\n";
    for (const auto& [k, v] : GameStatistics::test_data) text += "[" + k + "] [" + std::to_string(v) + "]\n";
    text += "--- statistics end ---\n";
    if (!engine::DataFolder::write("statistics.txt", text))
        engine::Log::warn("GameStatisticsHttp: cannot write statistics.txt");
}

// Leaves the save record alone. As inited_ is false again, the next complete setUploadParams makes
// a new timer and reloads the saved queue.
void GameStatisticsHttp::reset() {
    if (_uploadTimer) _uploadTimer->stop();
    _uploadTimer.reset();
    _postCachedList.clear();
    inited_ = false;
    enable = false;
    updataUid.clear();
    channelId.clear();
    statisticsId.clear();
    updataMd5.clear();
}
