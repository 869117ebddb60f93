// The challenge's saved progress: the record's keys read (what does not read is logged and kept
// aside) and written, the daily reset, the stage reached and its rewards.
#include "modes/challenge/mgrChallengeGame.h"

#include <climits>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "framework/core/CalendarDay.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordDamage.h"
#include "framework/data/RecordRead.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "modes/challenge/ChallengeRunOps.h"
#include "modes/shared/NearestRow.h"
#include "modes/shared/Saturate.h"

using Json = nlohmann::ordered_json;

namespace {

void loadError(const std::string& why) { engine::Log::error("mgrChallengeGame.loadRecord error " + why); }
// A key, or part of one, that does not read: logged, and the record as read is kept aside before the
// key is next saved.
void damaged(const char* key, const std::string& why) {
    // Logs first, then asks RecordDamage to watch this key; the caller goes on with its default,
    // so one bad key does not stop the load.
    loadError(why);
    RecordDamage::keepWhenChanged(key);
}


// A saved decimal int: fallback when absent or empty; fallback and a logged error when it does not
// read; clamped (and logged) into lo..hi.
int readSavedInt(const char* key, int fallback, int lo, int hi) {
    auto text = FileRecord::getData(key);
    if (!text || text->empty()) return fallback;
    auto n = RecordRead::integer(*text);
    if (!n) {
        damaged(key, std::string(key) + ": not an integer: \"" + *text + "\"");
        return fallback;
    }
    bool clamped = false;
    int v = RecordRead::clampInt(*n, lo, hi, &clamped);
    // A readable number out of range is only logged; damaged() is left for text that does not read
    // at all.
    if (clamped) loadError(std::string(key) + ": " + *text + " clamped to " + std::to_string(v));
    return v;
}

// Text that does not parse, or is not an object, gives the default SaveInfo. Past that point each
// field is read by itself: a bad one is reported and keeps its default, while the good ones beside
// it still load.
mgrChallengeGame::SaveInfo readSaveInfo(const std::string& text) {
    mgrChallengeGame::SaveInfo info;
    constexpr const char* saveKey = mgrChallengeGame::KEY_SAVE_INFO;
    std::string error;
    auto parsed = engine::BoundedJson::parse(text, &error);
    if (!parsed) {
        damaged(saveKey, error);
        return info;
    }
    const Json& doc = *parsed;
    if (!doc.is_object()) {
        damaged(saveKey, "mgrChallengeGameSaveInfo is not an object");
        return info;
    }
    if (doc.contains("challengeStageRewardDict") && !doc["challengeStageRewardDict"].is_object())
        damaged(saveKey, "challengeStageRewardDict is not an object");
    if (doc.contains("challengeStageRewardDict") && doc["challengeStageRewardDict"].is_object()) {
        for (const auto& [key, v] : doc["challengeStageRewardDict"].items()) {
            auto state = RecordRead::integer(v);
            // Both halves must read as integers, because getStageRewardState looks entries up by
            // the decimal text of a stage id. A bad entry is skipped and the loop goes on.
            if (!RecordRead::integer(key) || !state) {
                damaged(mgrChallengeGame::KEY_SAVE_INFO, "stage reward \"" + key + "\" skipped");
                continue;
            }
            bool clamped = false;
            // States are held to 0..2, so a saved 5 loads as 2 (received) and a saved -1 as 0
            // (none).
            info.challengeStageRewardDict[key] = RecordRead::clampInt(*state, 0, 2, &clamped);
            if (clamped) loadError("stage reward \"" + key + "\" clamped");
        }
    }
    if (doc.contains("lastBlessRefreshTime")) {
        if (auto t = RecordRead::integer(doc["lastBlessRefreshTime"]))
            info.lastBlessRefreshTime = *t;
        else
            damaged(saveKey, "lastBlessRefreshTime does not read");
    }
    if (doc.contains("blessReviveCount")) {
        if (auto n = RecordRead::integer(doc["blessReviveCount"]))
            info.blessReviveCount = RecordRead::clampInt(*n, 0, INT_MAX);
        else
            damaged(saveKey, "blessReviveCount does not read");
    }
    return info;
}

std::string saveInfoText(const mgrChallengeGame::SaveInfo& info) {
    // Starts as an explicit empty object: a default Json would dump as null when no stage has a
    // state, and readSaveInfo would report that as not an object.
    Json dict = Json::object();
    for (const auto& [k, v] : info.challengeStageRewardDict) dict[k] = v;
    Json doc = {{"challengeStageRewardDict", dict},
                {"lastBlessRefreshTime", info.lastBlessRefreshTime},
                {"blessReviveCount", info.blessReviveCount}};
    return doc.dump();
}

// Text that does not read gives 0, and a number too large for int stops at the int limits.
int toInt(const std::string& text) {
    auto n = RecordRead::integer(text);
    return n ? RecordRead::clampInt(*n, INT_MIN, INT_MAX) : 0;
}

// A stage id the tables hold and the frontier reaches, or the nearest such one.
std::string nearestStageId(const std::string& stageId) {
    // Tries in turn the id itself, the nearest row that is both selectable and reached, the
    // nearest selectable row whatever the frontier, and last "1". Without a loaded table the id
    // comes back unchanged, since there is nothing to judge it by. curShowStageId must already be
    // set, as it is read here as the frontier.
    auto* map = db::get_challenge_stage_db_map();
    if (!map || map->size() == 0) return stageId;
    auto selectable = [](const auto& row) { return !row.bEasterEgg; };
    int frontier = mgrChallengeGame::curShowStageId;
    auto reached = [frontier](const auto& row) {
        auto id = RecordRead::integer(row.id);
        // A row whose id is not a number cannot be compared with the frontier and counts as not
        // reached.
        return id && *id <= frontier;
    };
    if (const auto* row = db::get_challenge_stage_db(stageId); row && selectable(*row) && reached(*row))
        return stageId;
    std::string near =
        NearestRow::find(*map, stageId, [&](const auto& row) { return selectable(row) && reached(row); });
    if (near.empty()) near = NearestRow::find(*map, stageId, selectable);
    return near.empty() ? "1" : near;
}

// The day's count of watched videos starts again.
void clearVideosToday() {
    if (mItem::Inst) mItem::Inst->setItem(mgrChallengeGame::ITEM_VIDEOS_TODAY, 0);
}

}  // namespace

// ---------------------------------------------------------------- saved progress

int mgrChallengeGame::regularStageCount() { return ChallengeRunOps::regularStageCount(); }

// The order matters. The structured record comes first, because the energy check below compares
// against its lastBlessRefreshTime; the shown stage is set before the selected one, because
// nearestStageId reads it.
void mgrChallengeGame::loadRecord() {
    int64_t now = Tools::nowSecond();
    auto infoText = FileRecord::getData(KEY_SAVE_INFO);
    currSaveInfo = (!infoText || infoText->empty()) ? SaveInfo{} : readSaveInfo(*infoText);
    // The day stamp is left as it was, so the next dailyCheck still sees a later day, repeats the
    // reset and then stamps and saves it. That also covers a load made while mItem has no instance
    // and the video count could not be cleared.
    if (CalendarDay::isLater(currSaveInfo.lastBlessRefreshTime, now)) {
        clearVideosToday();
        currSaveInfo.blessReviveCount = 0;
    }

    baseAtkNum = readSavedInt(KEY_BASE_ATK, 5, 0, INT_MAX);
    baseHpNum = readSavedInt(KEY_BASE_HP, 20, 0, INT_MAX);
    bGuideFirstStage = Tools::safeParseBool(FileRecord::getData(KEY_GUIDE_FIRST_STAGE));
    bAlertedAddDesk = Tools::safeParseBool(FileRecord::getData(KEY_ALERTED_ADD_DESK));

    if (auto t = FileRecord::getData(KEY_ENERGY_INFINITE_TIME)) {
        // A time that does not read counts as never, so a damaged record grants nothing.
        auto n = RecordRead::integer(*t);
        // An empty value also counts as never, but is not reported as damage.
        if (!n && !t->empty())
            damaged(KEY_ENERGY_INFINITE_TIME, std::string(KEY_ENERGY_INFINITE_TIME) + ": not an integer");
        // Zero and negative times become 0, which saveRecord leaves out. Example: won on day 10
        // and last stamped on day 10, the energy still holds on day 10; once a day 11 stamp is
        // saved, setting the clock back to day 10 does not restore it.
        lastEnergyInfiniteTime = n && *n > 0 ? *n : 0;
        // The day it was won, and no later day seen since (a clock set back does not bring it back).
        if (lastEnergyInfiniteTime > 0 && Tools::isOneDay(lastEnergyInfiniteTime, now) &&
            !CalendarDay::isLater(lastEnergyInfiniteTime, currSaveInfo.lastBlessRefreshTime))
            bEnergyInfinite = true;
    }

    // Defaults go in first, so a missing stage key or an unreadable shown stage leaves both at
    // stage 1.
    curStageId = "1";
    curShowStageId = 1;
    auto stage = FileRecord::getData(KEY_STAGE);
    if (stage && !stage->empty()) {
        auto shownText = FileRecord::getData(KEY_SHOW_STAGE);
        auto shown = shownText ? RecordRead::integer(*shownText) : std::nullopt;
        // Without a readable frontier the selected stage is not taken either, as nothing shows it
        // was reached.
        if (!shown) {
            damaged(KEY_SHOW_STAGE,
                    std::string(KEY_SHOW_STAGE) + (shownText ? ": not an integer" : ": missing"));
        } else {
            int n = regularStageCount();
            int64_t s = *shown;
            // With 30 regular stages a saved 35 becomes 30. When the count is 0 the upper bound is
            // skipped, so a table that is absent does not pull the player's progress down.
            if (n >= 1 && s > n) s = n;
            if (s < 1) {
                loadError("shown stage " + std::to_string(*shown) + " read as 1");
                s = 1;
            }
            // Set before nearestStageId is called below, which measures the saved selection
            // against it.
            curShowStageId = RecordRead::clampInt(s, 1, INT_MAX);
            curStageId = *stage;
            // A selected stage the tables lack (a content update removed it, or a damaged value): the
            // frontier stays, the nearest stage not past it is selected.
            if (std::string near = nearestStageId(curStageId); near != curStageId) {
                loadError("no stage \"" + curStageId + "\", stage " + near + " selected");
                curStageId = near;
            }
        }
    }

    // The whole int range is let through here because the table decides: an id without a row falls
    // back to 1, and without a table the id is kept as read.
    bulletId = readSavedInt(KEY_BULLET, 1, INT_MIN, INT_MAX);
    if (db::get_challenge_bullet_db_map() && !db::get_challenge_bullet_db(bulletId)) {
        loadError("bullet " + std::to_string(bulletId) + " has no row, 1 taken");
        bulletId = 1;
    }
}

void mgrChallengeGame::saveRecord() {
    FileRecord::setData(KEY_STAGE, curStageId);
    FileRecord::setData(KEY_SHOW_STAGE, std::to_string(curShowStageId));
    FileRecord::setData(KEY_BULLET, std::to_string(bulletId));
    FileRecord::setData(KEY_BASE_ATK, std::to_string(baseAtkNum));
    FileRecord::setData(KEY_BASE_HP, std::to_string(baseHpNum));
    // The time and the two flags are written only once set; saving with them unset leaves whatever
    // the store holds for these keys untouched.
    if (lastEnergyInfiniteTime > 0)
        FileRecord::setData(KEY_ENERGY_INFINITE_TIME, std::to_string(lastEnergyInfiniteTime));
    if (bAlertedAddDesk) FileRecord::setData(KEY_ALERTED_ADD_DESK, "True");
    if (bGuideFirstStage) FileRecord::setData(KEY_GUIDE_FIRST_STAGE, "True");
    FileRecord::setData(KEY_SAVE_INFO, saveInfoText(currSaveInfo));
}

void mgrChallengeGame::dailyCheck() {
    int64_t now = Tools::nowSecond();
    // Runs each second but passes this line once per calendar day, since the stamp below moves to
    // now. A clock set back is not a later day, so it resets nothing. A fresh record has stamp 0,
    // so its first check resets and stamps.
    if (!CalendarDay::isLater(currSaveInfo.lastBlessRefreshTime, now)) return;
    clearVideosToday();
    currSaveInfo.blessReviveCount = 0;
    currSaveInfo.lastBlessRefreshTime = now;
    saveRecord();
}

void mgrChallengeGame::setStageId(const std::string& stageId) {
    // Only the presence of a row is checked, not the frontier; a caller that must respect
    // curShowStageId has to do so itself. A refused id changes and saves nothing.
    if (!db::get_challenge_stage_db(stageId)) {
        engine::Log::error("mgrChallengeGame.setStageId: no stage \"" + stageId + "\" in the tables, stage " +
                           curStageId + " stays selected");
        return;
    }
    curStageId = stageId;
    saveRecord();
}

void mgrChallengeGame::passStage() {
    // The won id and the next one are both worked out before setStageId replaces curStageId;
    // later, the reward would be booked on the wrong stage.
    int won = toInt(curStageId);
    int next = ChallengeRunOps::nextStageAfterWin(curStageId, curShowStageId);
    // Only state 0 moves to 1, so winning a stage again does not make a received reward (2)
    // receivable once more.
    if (getStageRewardState(won) == 0) setStageRewardState(won, 1);
    setStageId(std::to_string(next));
    resetRoleLevel();
    clearAttrValue();
}

int mgrChallengeGame::getStageRewardState(int stageId) {
    auto& d = currSaveInfo.challengeStageRewardDict;
    // Looks up with find rather than the index operator, so asking about a stage adds no entry to
    // the saved record.
    auto it = d.find(std::to_string(stageId));
    return it == d.end() ? 0 : it->second;
}

void mgrChallengeGame::setStageRewardState(int stageId, int state) {
    // The state is stored as given, without a range check; a value outside 0..2 would be clamped
    // at the next load. Listeners are told after the save.
    currSaveInfo.challengeStageRewardDict[std::to_string(stageId)] = state;
    saveRecord();
    KVEventDispatcher::DispatchEvent(MSG::MSG_STAGE_REWARD_STATE_CHANGE_CHALLENGE);
}

void mgrChallengeGame::receiveStageReward(int stageId) {
    // Only a receivable reward becomes received, so a second call leaves 2 in place. This marks
    // the state and grants nothing; the save and the event follow in either case.
    if (getStageRewardState(stageId) == 1) currSaveInfo.challengeStageRewardDict[std::to_string(stageId)] = 2;
    saveRecord();
    KVEventDispatcher::DispatchEvent(MSG::MSG_STAGE_REWARD_STATE_CHANGE_CHALLENGE);
}

bool mgrChallengeGame::canReceiveStageReward() {
    // Walks ids 1 to the regular stage count, so a state kept under an id beyond it does not
    // count.
    for (int i = 1, n = regularStageCount(); i <= n; ++i)
        if (getStageRewardState(i) == 1) return true;
    return false;
}

int mgrChallengeGame::getBlessReviveCount() { return currSaveInfo.blessReviveCount; }

void mgrChallengeGame::addBlessReviveCount(int count) {
    // Added in 64 bits, so the sum cannot overflow before it is brought back to int.
    currSaveInfo.blessReviveCount =
        Saturate::toInt(static_cast<int64_t>(currSaveInfo.blessReviveCount) + count);
    saveRecord();
}
