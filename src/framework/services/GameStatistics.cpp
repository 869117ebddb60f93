/*
 * Turns game events into flat lists of texts and posts them through SdkBridge. Each statis method
 * puts its event name first and its own values after it, then report appends the guide flag and
 * the caller's extra values, and postTallyhub sends the list if enable is set. One-time events
 * also go through onceEventId, which init loads and saveData stores under KEY.
 */
#include "framework/services/GameStatistics.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordMap.h"
#include "framework/services/SdkBridge.h"
#include "framework/services/ServiceHooks.h"

using engine::Log;
using Json = nlohmann::ordered_json;

bool GameStatistics::enable = true;
std::map<std::string, int> GameStatistics::test_data;
std::map<std::string, int> GameStatistics::onceEventId;

void GameStatistics::init() { RecordMap::load(KEY, onceEventId, "GameStatistics"); }

// An unset hook counts as not guiding.
bool GameStatistics::isGuiding() { return ServiceHooks::isGuiding && ServiceHooks::isGuiding(); }

// Null or empty extras add nothing. They must not be the list itself, since a vector cannot insert
// its own range.
void GameStatistics::insertUserParams(Params& list, const Params* extras) {
    if (extras && !extras->empty()) list.insert(list.end(), extras->begin(), extras->end());
}

// The list is taken by value so it can grow here. The flag goes in before the extras, which keeps
// its position fixed for an event: statisCommonEvent("a") outside the guide sends commonEvent, a,
// 0, 0, 0.
void GameStatistics::report(Params list, const Params* userParams) {
    list.push_back(isGuiding() ? "1" : "0");
    insertUserParams(list, userParams);
    postTallyhub(list);
}

void GameStatistics::postTallyhub(const Params& list) {
    if (enable) SdkBridge::sendToSdk("/c/postTallyhub", Json(list));
}

void GameStatistics::statisCommonEvent(const std::string& id, const std::string& p1, const std::string& p2,
                                       const Params* u) {
    report({"commonEvent", id, p1, p2}, u);
}

// init has to run first, or ids saved in earlier runs are not known here. The id is marked and
// saved before the event is sent, even while enable is off.
void GameStatistics::statisCommonEventOnce(const std::string& id) {
    if (onceEventId.count(id)) return;
    onceEventId[id] = 1;
    saveData();
    statisCommonEvent(id, "0", "0");
}

void GameStatistics::statisOnStageStart(const std::string& stageName, const std::string& reason,
                                        const Params* u) {
    report({"levelStart", stageName, reason}, u);
}

void GameStatistics::statisOnStageEnd(const std::string& stageName, const std::string& result,
                                      const std::string& reason, const Params* u) {
    // The five fixed "0" texts hold their places, so the guide flag is the tenth entry.
    report({"levelComplete", stageName, result, reason, "0", "0", "0", "0", "0"}, u);
}

void GameStatistics::statisOnAddItemAmount(const std::string& itemId, int amountDelta,
                                           const std::string& reason, const Params* u) {
    // "1" marks a gain and "0" a loss, as in statisOnSubItemAmount; the amount keeps whatever sign
    // the caller gave.
    report({"coinChange", itemId, "1", std::to_string(amountDelta), reason}, u);
}

void GameStatistics::statisOnSubItemAmount(const std::string& itemId, int amountDelta,
                                           const std::string& reason, const Params* u) {
    report({"coinChange", itemId, "0", std::to_string(amountDelta), reason}, u);
}

void GameStatistics::statisOnItemBought(const std::string* shopId, int amount, const std::string& reason,
                                        const Params* u) {
    // Widened before taking the absolute value, because -2147483648 has no positive counterpart in
    // a 32-bit int; here it gives 2147483648.
    long long a = std::llabs(static_cast<long long>(amount));
    report({"itemBuy", shopId ? *shopId : "", std::to_string(a), reason}, u);
}

void GameStatistics::statisOnBuyAction(const std::string& reason, const std::string& shopName,
                                       const std::string& result, const Params* u) {
    report({"buyAction", reason, shopName, result}, u);
}

void GameStatistics::statisVideoPointEvent(const std::string& id, const std::string& state, const Params* u) {
    report({"videoPointEvent", id, state}, u);
}

// Writes the whole map as a JSON object, such as {"a":1}. dump throws on an id that is not valid
// UTF-8.
void GameStatistics::saveData() { FileRecord::setData(KEY, Json(onceEventId).dump()); }

void GameStatistics::logAllData() {
    Log::info("--- statistics start ---");
    for (const auto& [k, v] : test_data) Log::info("[" + k + "] [" + std::to_string(v) + "]");
    Log::info("--- statistics end ---");
}

// Clears memory only; the record saved under KEY stays, and a later init can load it again.
void GameStatistics::reset() {
    enable = true;
    test_data.clear();
    onceEventId.clear();
}
