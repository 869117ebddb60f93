/*
 * Runs two daily refresh schedules, one for the shop slots and one for the boxes, on a one-second
 * tick, with their state in the static currSaveInfo. Each tick clears a schedule's day flags if a
 * new day has begun, then calls walk, which raises the flag of each passed hour, runs the
 * schedule's callback once for it and sends the countdown text. The setters and clean methods
 * write the whole record at once. The record must be loaded before the first tick, an order the
 * constructor keeps.
 */
#include "meta/challenge/mgrChallengeShop.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/CalendarDay.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordDamage.h"
#include "framework/data/RecordRead.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "modes/challenge/mgrChallengeGame.h"

using Json = nlohmann::ordered_json;

namespace {

constexpr int64_t DAY = 86400;

// Rounds down to midnight, also for negative times: for -1 the remainder -1 becomes 86399, so the
// result is -86400 and not 0.
int64_t dayStart(int64_t seconds) { return seconds - ((seconds % DAY) + DAY) % DAY; }

Json mapJson(const std::map<std::string, int>& m) {
    Json j = Json::object();
    for (const auto& [k, v] : m) j[k] = v;
    return j;
}

// The next save writes only the parts that loaded, so the stored record is marked here to be kept.
void damaged(const std::string& why) {
    engine::Log::error("mgrChallengeShop.loadRecord error: " + why);
    RecordDamage::keepWhenChanged(mgrChallengeShop::RECORD_KEY);
}

// Each part of the record is read on its own and entry by entry: what does not read is logged and
// left out, the rest loads.
std::map<std::string, int> readMap(const Json& doc, const char* key) {
    std::map<std::string, int> out;
    // operator[] on a const nlohmann object must not be given a missing key, hence the test before
    // the access. A missing part is not damage and stays empty.
    if (!doc.contains(key)) return out;
    if (!doc[key].is_object()) {
        damaged(std::string(key) + " is not an object");
        return out;
    }
    for (const auto& [k, v] : doc[key].items()) {
        if (auto n = RecordRead::integer(v))
            out[k] = RecordRead::clampInt(*n, INT_MIN, INT_MAX);
        else
            damaged(std::string(key) + " entry " + k + " skipped");
    }
    return out;
}

// Gives three flags whatever the list holds: a short list leaves zeros, entries past the third are
// ignored, and a nonzero number becomes 1, so [5, 0] reads as 1, 0, 0.
std::vector<int> readFlags(const Json& doc, const char* key) {
    std::vector<int> out{0, 0, 0};
    if (!doc.contains(key)) return out;
    if (!doc[key].is_array()) {
        damaged(std::string(key) + " is not a list");
        return out;
    }
    for (size_t i = 0; i < 3 && i < doc[key].size(); ++i) {
        if (auto n = RecordRead::integer(doc[key][i]))
            out[i] = *n != 0;
        else
            damaged(std::string(key) + " entry " + std::to_string(i) + " does not read");
    }
    return out;
}

// A missing or unreadable time becomes 0, an early day, so loadRecord then clears that schedule's
// day flags.
int64_t readTime(const Json& doc, const char* key) {
    if (!doc.contains(key)) return 0;
    auto t = RecordRead::integer(doc[key]);
    if (!t) damaged(std::string(key) + " does not read");
    return t.value_or(0);
}

int read(const std::map<std::string, int>& m, int id) {
    auto it = m.find(std::to_string(id));
    return it == m.end() ? 0 : it->second;
}

// The shop draws from a stream of its own, seeded from the game's: its ticks between frames must not
// move the draws of a run in play.
std::unique_ptr<engine::Random>& shopRandom() {
    // Created by the first draw, in weightedPick, and handed out by reference so that
    // resetForTests can drop it and the next draw seeds it afresh.
    static std::unique_ptr<engine::Random> r;
    return r;
}

int weightedPick(const std::vector<int>& weights) {
    // Summed in 64 bits so that large weights do not overflow. An empty list sums to 0 and gives
    // -1, which drawGroup turns into 0.
    int64_t sum = 0;
    for (int w : weights) sum += w;
    if (sum <= 0) return -1;
    auto& r = shopRandom();
    if (!r) r = std::make_unique<engine::Random>(engine::Engine::instance().random().seed() ^ 0x5D0F5D0Fu);
    return Tools::circlePick(weights, r->rangeInt(1, sum));
}

// The weighted pick of a drop group's equipId; 0 when nothing is drawn.
template <class RowAt>
int drawGroup(RowAt rowAt, int dropId) {
    std::vector<int> weights, ids;
    // Rows of a group are numbered from 0 without gaps: the first missing index ends the group, so
    // rows behind a gap are not drawn.
    for (long long i = 0;; ++i) {
        const auto* row = rowAt(dropId, i);
        if (!row) break;
        weights.push_back(row->weight);
        ids.push_back(row->equipId);
    }
    int idx = weightedPick(weights);
    return idx < 0 || idx >= static_cast<int>(ids.size()) ? 0 : ids[idx];
}

// Slot 1 holds a coin amount, slots 2 and 3 hold an equipId; 0 stands for no stage row or no drop.
void drawShopSlots() {
    const auto* stage = db::get_challenge_stage_db(mgrChallengeGame::curShowStageId);
    mgrChallengeShop::setShopReward(1, stage ? stage->shopCoinCount : 0);
    mgrChallengeShop::setShopReward(2, mgrChallengeShop::calculateShopDropEquip(2));
    mgrChallengeShop::setShopReward(3, mgrChallengeShop::calculateShopDropEquip(3));
}

// One schedule: its hours, day flags and last tick time; what a passed hour does; the countdown event.
struct Schedule {
    const std::vector<int>& configured;
    std::vector<int>& flags;
    int64_t& lastTime;
    void (*onPassedHour)();
    const char* leftTimeEvent;
    // Runs when an hour is still ahead (the shop draws when it never has).
    void (*onAhead)();
};

// One step of a schedule. With hours 5, 12 and 18 at 13:00, the first two are flagged, each
// running onPassedHour if its flag was still 0, and the text covers the 18000 seconds to 18:00. At
// 20:00 it covers the 32400 seconds to 5:00 the next day.
std::string walk(const Schedule& s) {
    int64_t now = Tools::nowSecond();
    int64_t today = dayStart(now);
    std::vector<int> hours = mgrChallengeShop::refreshHours(s.configured);
    if (s.flags.size() < 3) s.flags.resize(3, 0);
    // The clock was set back to an earlier day than the last tick: its hours were had already, so
    // nothing refreshes until the clock is past the last tick's day again.
    if (CalendarDay::isLater(now, s.lastTime)) {
        // Flags and lastTime stay untouched here. With the last tick on day 10, the clock at noon
        // on day 8 and a first hour of 5, the target is 5:00 on day 11, 65 hours away.
        std::string text = hours.empty() ? ""
                                         : Tools::formatTime(dayStart(s.lastTime) + 86400 +
                                                             static_cast<int64_t>(hours[0]) * 3600 - now);
        if (!text.empty()) KVEventDispatcher::DispatchEvent(s.leftTimeEvent, text);
        return text;
    }
    for (size_t i = 0; i < hours.size(); ++i) {
        int64_t t = today + static_cast<int64_t>(hours[i]) * 3600;
        if (t > now) {
            std::string text = Tools::formatTime(t - now);
            KVEventDispatcher::DispatchEvent(s.leftTimeEvent, text);
            s.lastTime = now;
            if (s.onAhead) s.onAhead();
            mgrChallengeShop::saveRecord();
            return text;
        }
        if (s.flags[i] == 0) {
            // Raised before the callback, whose own saves then already carry the flag. After a
            // long absence several hours can fire in one walk.
            s.flags[i] = 1;
            s.onPassedHour();
        }
    }
    s.lastTime = now;
    // Also reached when the hours have all passed or none is configured, so a shop that was never
    // drawn gets its first rewards in those cases too.
    if (s.onAhead) s.onAhead();
    mgrChallengeShop::saveRecord();
    // No hour: nothing is scheduled and no countdown shows.
    if (hours.empty()) return "";
    std::string text = Tools::formatTime(today + DAY + static_cast<int64_t>(hours[0]) * 3600 - now);
    KVEventDispatcher::DispatchEvent(s.leftTimeEvent, text);
    return text;
}

// Key "1" marks that a draw has been made. cleanShopReward removes it, so a later schedule step
// draws again.
void firstShopDraw() {
    if (!mgrChallengeShop::currSaveInfo.shopRewardDict.count("1")) {
        drawShopSlots();
        KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REFRESH_SHOP_REWARD_CHALLENGE);
    }
}

// The event goes last, so listeners read the new rewards with their received states cleared.
void shopHourPassed() {
    drawShopSlots();
    mgrChallengeShop::cleanAllShopReceivedState();
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REFRESH_SHOP_REWARD_CHALLENGE);
}

// Boxes store no drawn reward; opening them again means only clearing the received states.
void boxHourPassed() {
    mgrChallengeShop::cleanAllBoxReceivedState();
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REFRESH_SHOP_BOX_REWARD_CHALLENGE);
}

void resetState() { mgrChallengeShop::currSaveInfo = ChallengeShopSaveInfo{}; }

}  // namespace

mgrChallengeShop::mgrChallengeShop() {
    resetState();
    loadRecord();
    // The tick starts after the load; otherwise it could save an empty state over the stored
    // record.
    tick_ = Timer::callLoop(1.0f, [] { tick(); }, this);
}

std::vector<int> mgrChallengeShop::refreshHours(const std::vector<int>& configured) {
    // The day has three flags: only the first three hours count, walked in ascending order.
    std::vector<int> hours(configured.begin(), configured.begin() + std::min<size_t>(configured.size(), 3));
    // walk stops at the first hour still ahead, so the order matters. A list of 18, 5, 12, 21
    // drops 21 and becomes 5, 12, 18.
    std::sort(hours.begin(), hours.end());
    return hours;
}

void mgrChallengeShop::loadRecord() {
    resetState();
    auto text = FileRecord::getData(RECORD_KEY);
    if (text && !text->empty()) {
        std::string error;
        auto parsed = engine::BoundedJson::parse(*text, &error);
        if (!parsed || !parsed->is_object()) {
            damaged(parsed ? std::string("not an object") : error);
        } else {
            const Json& doc = *parsed;
            auto& s = currSaveInfo;
            s.shopReceivedDict = readMap(doc, "shopReceivedDict");
            s.shopRewardDict = readMap(doc, "shopRewardDict");
            s.dayShopAutoRefreshCountList = readFlags(doc, "dayShopAutoRefreshCountList");
            s.lastShopRefreshTime = readTime(doc, "lastShopRefreshTime");
            s.boxReceivedDict = readMap(doc, "boxReceivedDict");
            s.dayBoxAutoRefreshCountList = readFlags(doc, "dayBoxAutoRefreshCountList");
            s.lastBoxRefreshTime = readTime(doc, "lastBoxRefreshTime");
        }
    }
    // Flags from an earlier day say nothing about today, so they go back to zero and today's
    // passed hours count again. A saved time from a later day keeps its flags.
    int64_t now = Tools::nowSecond();
    if (CalendarDay::isLater(currSaveInfo.lastShopRefreshTime, now))
        currSaveInfo.dayShopAutoRefreshCountList = {0, 0, 0};
    if (CalendarDay::isLater(currSaveInfo.lastBoxRefreshTime, now))
        currSaveInfo.dayBoxAutoRefreshCountList = {0, 0, 0};
}

std::string mgrChallengeShop::toText() {
    const auto& s = currSaveInfo;
    // The keys have to match those loadRecord reads, or that part comes back as its default.
    Json j = {{"shopReceivedDict", mapJson(s.shopReceivedDict)},
              {"shopRewardDict", mapJson(s.shopRewardDict)},
              {"dayShopAutoRefreshCountList", s.dayShopAutoRefreshCountList},
              {"lastShopRefreshTime", s.lastShopRefreshTime},
              {"boxReceivedDict", mapJson(s.boxReceivedDict)},
              {"dayBoxAutoRefreshCountList", s.dayBoxAutoRefreshCountList},
              {"lastBoxRefreshTime", s.lastBoxRefreshTime}};
    return j.dump();
}

void mgrChallengeShop::saveRecord() { FileRecord::setData(RECORD_KEY, toText()); }

void mgrChallengeShop::setShopReceivedState(int shopId, int state) {
    currSaveInfo.shopReceivedDict[std::to_string(shopId)] = state;
    saveRecord();
}
int mgrChallengeShop::getShopReceivedState(int shopId) { return read(currSaveInfo.shopReceivedDict, shopId); }
void mgrChallengeShop::cleanAllShopReceivedState() {
    currSaveInfo.shopReceivedDict.clear();
    saveRecord();
}
void mgrChallengeShop::setShopReward(int shopId, int value) {
    currSaveInfo.shopRewardDict[std::to_string(shopId)] = value;
    saveRecord();
}
int mgrChallengeShop::getShopReward(int shopId) { return read(currSaveInfo.shopRewardDict, shopId); }
void mgrChallengeShop::cleanShopReward() {
    currSaveInfo.shopRewardDict.clear();
    saveRecord();
}

int mgrChallengeShop::calculateShopDropEquip(int shopId) {
    const auto* slot = db::get_challenge_shop_db(shopId);
    return slot ? drawGroup([](long long g, long long i) { return db::get_challenge_shop_drop_db(g, i); }, slot->dropId) : 0;
}

int mgrChallengeShop::calculateBoxDropEquip(int boxId) {
    const auto* box = db::get_challenge_shop_box_db(boxId);
    return box ? drawGroup([](long long g, long long i) { return db::get_challenge_shop_box_drop_db(g, i); }, box->dropId) : 0;
}

std::string mgrChallengeShop::calculateShopLeftRefreshTime() {
    auto& s = currSaveInfo;
    return walk({db::rixa_db::challenge_shop_refresh_time, s.dayShopAutoRefreshCountList,
                 s.lastShopRefreshTime, &shopHourPassed, BASE_MSG::MSG_REFRESH_SHOP_LEFT_TIME_CHALLENGE,
                 &firstShopDraw});
}

std::string mgrChallengeShop::calculateBoxLeftRefreshTime() {
    auto& s = currSaveInfo;
    return walk({db::rixa_db::challenge_shop_box_refresh_time, s.dayBoxAutoRefreshCountList,
                 s.lastBoxRefreshTime, &boxHourPassed, BASE_MSG::MSG_REFRESH_SHOP_BOX_LEFT_TIME_CHALLENGE,
                 nullptr});
}

// Leaves the day flags and the last time alone, so the next scheduled hour still refreshes as
// usual.
void mgrChallengeShop::forceRefreshShopReward() {
    cleanAllShopReceivedState();
    drawShopSlots();
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REFRESH_SHOP_REWARD_CHALLENGE);
}

void mgrChallengeShop::setBoxReceivedState(int boxId, int state) {
    currSaveInfo.boxReceivedDict[std::to_string(boxId)] = state;
    saveRecord();
}
int mgrChallengeShop::getBoxReceivedState(int boxId) { return read(currSaveInfo.boxReceivedDict, boxId); }
void mgrChallengeShop::cleanAllBoxReceivedState() {
    currSaveInfo.boxReceivedDict.clear();
    saveRecord();
}

void mgrChallengeShop::forceRefreshBoxReward() {
    cleanAllBoxReceivedState();
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_REFRESH_SHOP_BOX_REWARD_CHALLENGE);
}

void mgrChallengeShop::tick() {
    int64_t now = Tools::nowSecond();
    auto& s = currSaveInfo;
    // The day check has to precede the schedule step, because that step moves lastShopRefreshTime
    // to now and would hide the change of day.
    if (CalendarDay::isLater(s.lastShopRefreshTime, now)) {
        s.dayShopAutoRefreshCountList = {0, 0, 0};
        saveRecord();
    }
    calculateShopLeftRefreshTime();
    if (CalendarDay::isLater(s.lastBoxRefreshTime, now)) {
        s.dayBoxAutoRefreshCountList = {0, 0, 0};
        saveRecord();
    }
    calculateBoxLeftRefreshTime();
}

// Clears memory only; the stored record stays as it is.
void mgrChallengeShop::resetForTests() {
    resetState();
    shopRandom().reset();
}
