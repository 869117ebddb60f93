/*
 * Keeps the challenge mode's saved progress and the state of the current run. loadRecord reads the
 * progress key by key, repairing or defaulting what does not read, and saveRecord writes it back
 * after a change; run state lives in static fields that clearAttrValue resets and the gates and
 * hero change through methods here. Much of the run logic is forwarded to shared helpers such as
 * ChallengeRunOps and LevelTrack, some taking this class as a template argument. Dialogs open
 * through the open... hooks, and changes the screens care about go out as KVEventDispatcher
 * messages.
 */
#include "modes/challenge/mgrChallengeGame.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "framework/core/CalendarDay.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordDamage.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/GameStatistics.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/RecordRead.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/ChallengeRunOps.h"
#include "modes/challenge/LevelTrack.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/EnergyInfinite.h"
#include "modes/shared/NearestRow.h"
#include "modes/shared/OfferThrottle.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunPause.h"
#include "modes/shared/RunState.h"
#include "modes/shared/Saturate.h"
#include "ui/common/PanelEgg.h"

using Json = nlohmann::ordered_json;

namespace {

constexpr const char* VIDEOS_TODAY = "40";
constexpr const char* RUN_POWER = "12";
constexpr const char* AD_EQUIP_GIFTS = "50";
constexpr int MAX_BLESSINGS = 10;

void loadError(const std::string& why) { engine::Log::error("mgrChallengeGame.loadRecord error " + why); }
// A key, or part of one, that does not read: logged, and the record as read is kept aside before the
// key is next saved.
void damaged(const char* key, const std::string& why) {
    loadError(why);
    RecordDamage::keepWhenChanged(key);
}

// Without an item manager an amount reads as 0 and setItem does nothing, so the blessing and gift
// checks below need no check of their own.
int itemAmount(const char* id) { return mItem::Inst ? mItem::Inst->getItemAmount(id) : 0; }
void setItem(const char* id, int n) {
    if (mItem::Inst) mItem::Inst->setItem(id, n);
}

// A saved decimal int: fallback when absent or empty; fallback and a logged error when it does not
// read; clamped (and logged) into lo..hi.
int readSavedInt(const char* key, int fallback, int lo, int hi) {
    // For base hit points (fallback 20, range 0 up), a saved "-3" becomes 0 with a log line, while
    // "abc" gives 20 and also marks the record as damaged. Clamping alone does not mark it.
    auto text = FileRecord::getData(key);
    if (!text || text->empty()) return fallback;
    auto n = RecordRead::integer(*text);
    if (!n) {
        damaged(key, std::string(key) + ": not an integer: \"" + *text + "\"");
        return fallback;
    }
    bool clamped = false;
    int v = RecordRead::clampInt(*n, lo, hi, &clamped);
    if (clamped) loadError(std::string(key) + ": " + *text + " clamped to " + std::to_string(v));
    return v;
}

// Reads the parts one by one: a bad part is reported and keeps its default while the others are
// still taken. Only text that does not parse, or is not an object, gives a wholly default
// SaveInfo.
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
    // doc is const, and a const lookup of a missing key is not allowed in this JSON library, so
    // each lookup here comes after contains.
    if (doc.contains("challengeStageRewardDict") && !doc["challengeStageRewardDict"].is_object())
        damaged(saveKey, "challengeStageRewardDict is not an object");
    if (doc.contains("challengeStageRewardDict") && doc["challengeStageRewardDict"].is_object()) {
        for (const auto& [key, v] : doc["challengeStageRewardDict"].items()) {
            auto state = RecordRead::integer(v);
            // Both the stage id and the state must be integers; one bad entry is skipped without
            // losing the rest of the dictionary.
            if (!RecordRead::integer(key) || !state) {
                damaged(mgrChallengeGame::KEY_SAVE_INFO, "stage reward \"" + key + "\" skipped");
                continue;
            }
            bool clamped = false;
            // States are 0 nothing to take, 1 reward waiting and 2 received, so a saved 7 reads as
            // 2.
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
    // Made as an object explicitly, so that with no rewards it is saved as {} and not as null,
    // which readSaveInfo would report as damaged.
    Json dict = Json::object();
    for (const auto& [k, v] : info.challengeStageRewardDict) dict[k] = v;
    Json doc = {{"challengeStageRewardDict", dict},
                {"lastBlessRefreshTime", info.lastBlessRefreshTime},
                {"blessReviveCount", info.blessReviveCount}};
    return doc.dump();
}

// Text that is not an integer gives 0; larger numbers are clamped into the int range.
int toInt(const std::string& text) {
    auto n = RecordRead::integer(text);
    return n ? RecordRead::clampInt(*n, INT_MIN, INT_MAX) : 0;
}

// A stage id the tables hold and the frontier reaches, or the nearest such one.
std::string nearestStageId(const std::string& stageId) {
    auto* map = db::get_challenge_stage_db_map();
    // Without a loaded table nothing can be judged, so the id is kept as it is.
    if (!map || map->size() == 0) return stageId;
    auto selectable = [](const auto& row) { return !row.bEasterEgg; };
    int frontier = mgrChallengeGame::curShowStageId;
    auto reached = [frontier](const auto& row) {
        auto id = RecordRead::integer(row.id);
        // A row whose own id is not an integer counts as not reached, so it can be picked only by
        // the last search, which ignores the frontier.
        return id && *id <= frontier;
    };
    if (const auto* row = db::get_challenge_stage_db(stageId); row && selectable(*row) && reached(*row))
        return stageId;
    // Searches twice: first among the regular stages up to the frontier, then, if there are none,
    // among all regular ones. With frontier 5 a saved "9" therefore lands on a row with id 5 or
    // lower when one exists. "1" is the last resort.
    std::string near =
        NearestRow::find(*map, stageId, [&](const auto& row) { return selectable(row) && reached(row); });
    if (near.empty()) near = NearestRow::find(*map, stageId, selectable);
    return near.empty() ? "1" : near;
}

// Stands in for a dialog whose hook is not set: the request is only logged.
void noOpener(const char* what) {
    engine::Log::info(std::string("mgrChallengeGame: no opener for the ") + what);
}

}  // namespace

// Loads the record before anything else uses it, then hands EnergyInfinite pointers to the energy
// fields with saveRecord as the way to store them. The one-second loop lets a change of day take
// effect while the game keeps running.
mgrChallengeGame::mgrChallengeGame() {
    currSaveInfo = SaveInfo{};
    loadRecord();
    EnergyInfinite::provide(
        1, {&energyInfiniteAdLookedCount, &bEnergyInfinite, &lastEnergyInfiniteTime, [] { saveRecord(); }});
    dailyTimer_ = Timer::callLoop(
        1.0f, [] { dailyCheck(); }, this);
}

// ---------------------------------------------------------------- saved progress

int mgrChallengeGame::regularStageCount() { return ChallengeRunOps::regularStageCount(); }

// The order matters: the save info comes first because the energy check needs its refresh time,
// and the frontier is set before the selected stage because nearestStageId compares against
// curShowStageId.
void mgrChallengeGame::loadRecord() {
    int64_t now = Tools::nowSecond();
    auto infoText = FileRecord::getData(KEY_SAVE_INFO);
    currSaveInfo = (!infoText || infoText->empty()) ? SaveInfo{} : readSaveInfo(*infoText);
    // A new day since the last refresh clears the day's counts. The refresh time is not moved
    // here: the first dailyCheck tick still sees the old one, repeats the reset, stamps the new
    // day and saves.
    if (CalendarDay::isLater(currSaveInfo.lastBlessRefreshTime, now)) {
        setItem(VIDEOS_TODAY, 0);
        currSaveInfo.blessReviveCount = 0;
    }

    baseAtkNum = readSavedInt(KEY_BASE_ATK, 5, 0, INT_MAX);
    baseHpNum = readSavedInt(KEY_BASE_HP, 20, 0, INT_MAX);
    bGuideFirstStage = Tools::safeParseBool(FileRecord::getData(KEY_GUIDE_FIRST_STAGE));
    bAlertedAddDesk = Tools::safeParseBool(FileRecord::getData(KEY_ALERTED_ADD_DESK));

    if (auto t = FileRecord::getData(KEY_ENERGY_INFINITE_TIME)) {
        // A time that does not read counts as never, so a damaged record grants nothing.
        auto n = RecordRead::integer(*t);
        if (!n && !t->empty())
            damaged(KEY_ENERGY_INFINITE_TIME, std::string(KEY_ENERGY_INFINITE_TIME) + ": not an integer");
        lastEnergyInfiniteTime = n && *n > 0 ? *n : 0;
        // The day it was won, and no later day seen since (a clock set back does not bring it back).
        if (lastEnergyInfiniteTime > 0 && Tools::isOneDay(lastEnergyInfiniteTime, now) &&
            !CalendarDay::isLater(lastEnergyInfiniteTime, currSaveInfo.lastBlessRefreshTime))
            bEnergyInfinite = true;
    }

    // Defaults first: with no saved stage, or a frontier that does not read, the player stands at
    // stage 1 with frontier 1.
    curStageId = "1";
    curShowStageId = 1;
    auto stage = FileRecord::getData(KEY_STAGE);
    if (stage && !stage->empty()) {
        auto shownText = FileRecord::getData(KEY_SHOW_STAGE);
        auto shown = shownText ? RecordRead::integer(*shownText) : std::nullopt;
        if (!shown) {
            damaged(KEY_SHOW_STAGE,
                    std::string(KEY_SHOW_STAGE) + (shownText ? ": not an integer" : ": missing"));
        } else {
            int n = regularStageCount();
            int64_t s = *shown;
            // With 30 regular stages a saved frontier of 45 becomes 30 and one of -2 becomes 1.
            // When the count is 0 there is no upper limit to apply, so the saved value stands.
            if (n >= 1 && s > n) s = n;
            if (s < 1) {
                loadError("shown stage " + std::to_string(*shown) + " read as 1");
                s = 1;
            }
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

    bulletId = readSavedInt(KEY_BULLET, 1, INT_MIN, INT_MAX);
    // The row is checked only when the bullet table is there; otherwise a valid bullet would be
    // thrown away just because the tables are not loaded.
    if (db::get_challenge_bullet_db_map() && !db::get_challenge_bullet_db(bulletId)) {
        loadError("bullet " + std::to_string(bulletId) + " has no row, 1 taken");
        bulletId = 1;
    }
}

// Writes every key in one go, so any setter can call it after changing a single field. The energy
// time and the two flags are written only once set: clearing one in memory does not clear it in
// the record.
void mgrChallengeGame::saveRecord() {
    FileRecord::setData(KEY_STAGE, curStageId);
    FileRecord::setData(KEY_SHOW_STAGE, std::to_string(curShowStageId));
    FileRecord::setData(KEY_BULLET, std::to_string(bulletId));
    FileRecord::setData(KEY_BASE_ATK, std::to_string(baseAtkNum));
    FileRecord::setData(KEY_BASE_HP, std::to_string(baseHpNum));
    if (lastEnergyInfiniteTime > 0)
        FileRecord::setData(KEY_ENERGY_INFINITE_TIME, std::to_string(lastEnergyInfiniteTime));
    if (bAlertedAddDesk) FileRecord::setData(KEY_ALERTED_ADD_DESK, "True");
    if (bGuideFirstStage) FileRecord::setData(KEY_GUIDE_FIRST_STAGE, "True");
    FileRecord::setData(KEY_SAVE_INFO, saveInfoText(currSaveInfo));
}

void mgrChallengeGame::dailyCheck() {
    int64_t now = Tools::nowSecond();
    // On the same day, or with the clock set back, this returns at once, so the loop writes to the
    // record only when a later day begins.
    if (!CalendarDay::isLater(currSaveInfo.lastBlessRefreshTime, now)) return;
    setItem(VIDEOS_TODAY, 0);
    currSaveInfo.blessReviveCount = 0;
    // Stamped before saving, so the next tick finds the same day and the reset does not repeat.
    currSaveInfo.lastBlessRefreshTime = now;
    saveRecord();
}

void mgrChallengeGame::setStageId(const std::string& stageId) {
    // An id without a row is refused and the old selection stays, so curStageId keeps naming a
    // stage that can be loaded.
    if (!db::get_challenge_stage_db(stageId)) {
        engine::Log::error("mgrChallengeGame.setStageId: no stage \"" + stageId + "\" in the tables, stage " +
                           curStageId + " stays selected");
        return;
    }
    curStageId = stageId;
    saveRecord();
}

void mgrChallengeGame::passStage() {
    // Both values are taken before setStageId replaces curStageId; read later, the reward would be
    // booked on the next stage.
    int won = toInt(curStageId);
    int next = ChallengeRunOps::nextStageAfterWin(curStageId, curShowStageId);
    // Only 0 moves to 1: winning again a stage whose reward is waiting or received (1 or 2) does
    // not offer it anew.
    if (getStageRewardState(won) == 0) setStageRewardState(won, 1);
    setStageId(std::to_string(next));
    resetRoleLevel();
    clearAttrValue();
}

// A stage with no entry counts as 0, so entries exist only for stages whose state was set.
int mgrChallengeGame::getStageRewardState(int stageId) {
    auto& d = currSaveInfo.challengeStageRewardDict;
    auto it = d.find(std::to_string(stageId));
    return it == d.end() ? 0 : it->second;
}

void mgrChallengeGame::setStageRewardState(int stageId, int state) {
    currSaveInfo.challengeStageRewardDict[std::to_string(stageId)] = state;
    saveRecord();
    KVEventDispatcher::DispatchEvent(MSG::MSG_STAGE_REWARD_STATE_CHANGE_CHALLENGE);
}

void mgrChallengeGame::receiveStageReward(int stageId) {
    // Only a waiting reward (1) becomes received (2); a second call leaves the 2 as it is. The
    // save and the message follow in either case.
    if (getStageRewardState(stageId) == 1) currSaveInfo.challengeStageRewardDict[std::to_string(stageId)] = 2;
    saveRecord();
    KVEventDispatcher::DispatchEvent(MSG::MSG_STAGE_REWARD_STATE_CHANGE_CHALLENGE);
}

bool mgrChallengeGame::canReceiveStageReward() {
    // Looks at the regular stages 1 to n only; with a count of 0 the answer is false.
    for (int i = 1, n = regularStageCount(); i <= n; ++i)
        if (getStageRewardState(i) == 1) return true;
    return false;
}

int mgrChallengeGame::getBlessReviveCount() { return currSaveInfo.blessReviveCount; }

void mgrChallengeGame::addBlessReviveCount(int count) {
    // Widened to 64 bits before adding, because the int sum could overflow before Saturate sees
    // it.
    currSaveInfo.blessReviveCount =
        Saturate::toInt(static_cast<int64_t>(currSaveInfo.blessReviveCount) + count);
    saveRecord();
}

// ---------------------------------------------------------------- run

void mgrChallengeGame::clearAttrValue() {
    resetRoleLevel();
    setItem(RUN_POWER, 1);
    bulletId = 1;
    clearBulletLevel();
    roleAtkLevel = 1;
    smallStageId = 1;
    smallStageLength = 1;
    clearRewardDict();
    recoverHp = 0;
    freeExchangeRewardCount = 0;
    freeReviveCount = 0;
    rewardBulletNum = 0;
    adGetAllRewardNum = 1;
    bWrongWay = false;
    bRightWay = false;
    pauseHolders = 0;
    bVedIdovStage = false;
}

void mgrChallengeGame::resetRoleLevel() {
    roleLevel = 0;
    roleLevelPoint = 0;
}

// doPause and doResume work on the bPause flag alone, while holdPause and releasePause also use
// the pauseHolders count, which clearAttrValue puts back to 0.
void mgrChallengeGame::doPause() { RunPause::pause(bPause); }

void mgrChallengeGame::doResume() { RunPause::resume(bPause); }

void mgrChallengeGame::holdPause() { RunPause::hold(bPause, pauseHolders); }

void mgrChallengeGame::releasePause() { RunPause::release(bPause, pauseHolders); }

namespace {
// The role level is the row's id.
struct ChallengeRoleLevels {
    static const auto* table() { return db::get_challenge_role_level_up_db_map(); }
    static int levelOf(int id, int) { return id; }
};
}  // namespace

const db::challenge_role_level_up_db* mgrChallengeGame::getCurrRoleLvData() {
    // Finds the row from the points collected, not from roleLevel, so roleLevelPoint has to be up
    // to date.
    return LevelTrack::roleRow(db::get_challenge_role_level_up_db_map(), roleLevelPoint);
}

void mgrChallengeGame::addRoleLevelPoint(int value, std::function<void()> cb, bool bNoReward) {
    // When addRolePoints returns false there is nothing more to do. cb is only handed on to
    // openLevelUpReward: on the other ways out, including bNoReward, it is not called, so callers
    // must not count on it.
    if (!LevelTrack::addRolePoints<ChallengeRoleLevels>(roleLevel, roleLevelPoint, value)) return;
    if (bNoReward) return;
    if (openLevelUpReward)
        openLevelUpReward(std::move(cb));
    else
        noOpener("level-up reward pick");
}

void mgrChallengeGame::openWayChoice() {
    if (openRightWrongWay)
        openRightWrongWay();
    else
        noOpener("right or wrong way choice");
}

void mgrChallengeGame::addRoleAtkLevel(int addLevel) {
    // addLevel may be negative, as from the attack gate when bAdd is false; the new level is
    // whatever atlLevelAfter allows, and the message goes out even if it did not change.
    roleAtkLevel = ChallengeRunOps::atkLevelAfter(roleAtkLevel, addLevel);
    KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE);
}

void mgrChallengeGame::setBulletId(int id) {
    // Takes the id without looking it up; loadRecord checks it against the bullet table at the
    // next load.
    bulletId = id;
    saveRecord();
}

void mgrChallengeGame::addBulletLevel(int weaponId, bool bNotSendMsg) {
    // Levels are kept per weapon id in bulletLevelDict, which raise, lower and level share and
    // clearAttrValue empties through clearBulletLevel.
    LevelTrack::raise(bulletLevelDict, weaponId, bNotSendMsg);
}

void mgrChallengeGame::reduceBulletLevel(int weaponId) { LevelTrack::lower(bulletLevelDict, weaponId); }

int mgrChallengeGame::getBulletLevel(int weaponId) { return LevelTrack::level(bulletLevelDict, weaponId); }

void mgrChallengeGame::clearBulletLevel() { bulletLevelDict.clear(); }

int mgrChallengeGame::applyBlessings(int addType, int value) {
    // Each of today's videos unlocks one more blessing row, from 1 up to 10. Rows of another
    // addType are skipped but still use up their place.
    int n = std::min(itemAmount(VIDEOS_TODAY), MAX_BLESSINGS);
    for (int i = 1; i <= n; ++i) {
        const auto* row = db::get_challenge_bless_db(i);
        if (!row || row->addType != addType) continue;
        // Each row works on the result of the one before, so their order counts: 100 with +20 and
        // then 50% gives 120 and then 180, while 50% first would give 150 and then 170.
        if (row->bRate)
            value = Saturate::floorToInt((1.0f + static_cast<float>(row->addCount) / 100.0f) *
                                         static_cast<float>(value));
        else
            value = Saturate::toInt(static_cast<int64_t>(value) + row->addCount);
    }
    return value;
}

int mgrChallengeGame::getBaseAtkNum() {
    const EquipLevel* hat = mgrEquip::getEquippedByTypeId(1);
    const EquipLevel* weapon = mgrEquip::getEquippedByTypeId(2);
    const auto* hatRow = hat ? db::get_challenge_equip_db(hat->equipId) : nullptr;
    const auto* weaponRow = weapon ? db::get_challenge_equip_db(weapon->equipId) : nullptr;
    // The hat gives only a ratio, while the weapon gives a ratio and a flat amount. The ratios are
    // added together, not multiplied, and with neither worn the factor is 1.
    float r1 = hatRow ? hatRow->addAtkRatio : 0.0f;
    float r2 = 1.0f + (weaponRow ? weaponRow->addAtkRatio : 0.0f);
    int a2 = 0;
    if (weaponRow)
        a2 = Saturate::floorToInt(weaponRow->baseAttrNum +
                                  weaponRow->upgradeAddAttrNum * static_cast<float>(weapon->level - 1));
    // Saved amounts may reach the int limit: the sums saturate instead of wrapping.
    int base = Saturate::toInt(static_cast<int64_t>(baseAtkNum) + a2);
    // With base attack 5 and 14 from the weapon, base is 19; ratios of 0.5 (hat) and 0.25 (weapon)
    // make 1.75 * 19 = 33.25, rounded down to 33. The blessings work on that whole number.
    int atk = Saturate::floorToInt((r1 + r2) * static_cast<float>(base));
    return applyBlessings(BLESS_ADD_TYPE::ATK, atk);
}

int mgrChallengeGame::getBaseHpNum() {
    int hp = baseHpNum;
    const EquipLevel* cloth = mgrEquip::getEquippedByTypeId(3);
    // Without a cloth, or without its row, the saved base goes straight to the blessings.
    // Otherwise the ratio covers the sum: (20 + 10 + 5 * (3 - 1)) * 1.25 = 50 for a level 3 cloth.
    if (const auto* row = cloth ? db::get_challenge_equip_db(cloth->equipId) : nullptr)
        hp = Saturate::floorToInt((static_cast<float>(baseHpNum) + row->baseAttrNum2 +
                                   row->upgradeAddAttrNum * static_cast<float>(cloth->level - 1)) *
                                  (1.0f + row->addHpRatio));
    return applyBlessings(BLESS_ADD_TYPE::HP, hp);
}

void mgrChallengeGame::addBaseAtkNum(int n) {
    // The saved base changes, not the total with gear and blessings. It is stored before the
    // message goes out, so listeners that call getBaseAtkNum get the new number.
    baseAtkNum = Saturate::toInt(static_cast<int64_t>(baseAtkNum) + n);
    saveRecord();
    KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_BASE_ATK_CHANGE_CHALLENGE);
}

void mgrChallengeGame::addBaseHpNum(int n) {
    baseHpNum = Saturate::toInt(static_cast<int64_t>(baseHpNum) + n);
    saveRecord();
    KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_BASE_HP_CHANGE_CHALLENGE);
}

void mgrChallengeGame::setSmallStageLength(int num) {
    smallStageLength = num;
    KVEventDispatcher::DispatchEvent(MSG::MSG_SMALL_STAGE_LENGTH_CHANGE_CHALLENGE);
}

std::vector<int> mgrChallengeGame::getRewardList() { return ChallengeRunOps::rewardList<mgrChallengeGame>(); }

void mgrChallengeGame::addRewardDict(int rewardId) {
    ChallengeRunOps::addReward<mgrChallengeGame>(rewardId, "mgrChallengeGame");
}

void mgrChallengeGame::clearRewardDict() {
    // The two belong together: both hold the run's rewards and are emptied as one.
    rewardDict.clear();
    stageRewardList.clear();
}

void mgrChallengeGame::addStageEquipList(int id) { ChallengeRunOps::addUnique(stageGotEquipList, id); }

void mgrChallengeGame::clearStageEquipList() { stageGotEquipList.clear(); }

std::vector<std::pair<int, int>> mgrChallengeGame::getDropWeights(int bossType) {
    // Drops are looked up for the selected stage, so they have to be drawn before passStage moves
    // curStageId on.
    return ChallengeRunOps::dropWeights(curStageId, bossType);
}

int mgrChallengeGame::randomDropEquipId(int bossType) {
    return ChallengeRunOps::randomDropEquipId(curStageId, bossType);
}

bool mgrChallengeGame::tryAlertAdRoleLevelPointDialog() {
    return ChallengeRunOps::tryAlertAdRoleLevelPointDialog<mgrChallengeGame>();
}

bool mgrChallengeGame::tryAlertAdGotEquipDialog(std::function<void()> cb) {
    // Needs both the active advertisement and at least one gift item left. True tells the caller
    // that both held, also when no hook is set and the request is only logged; cb goes to the hook
    // alone.
    if (!mgrAdv::checkActive("ad_got_equip_challenge") || itemAmount(AD_EQUIP_GIFTS) <= 0) return false;
    if (openAdGotEquip)
        openAdGotEquip(std::move(cb));
    else
        noOpener("advertisement equipment gift");
    return true;
}

bool mgrChallengeGame::tryAlertEggDialog() {
    // Unlike the other dialogs this one has a real fallback: without a hook the shared PanelEgg is
    // opened.
    return ChallengeRunOps::tryAlertEggDialog<mgrChallengeGame>([] {
        if (openEggDialog)
            openEggDialog();
        else
            Director::openPanelByWait<PanelEgg>();
    });
}

bool mgrChallengeGame::tryAlertSuperGunDialog() {
    return ChallengeRunOps::tryAlertSuperGunDialog<mgrChallengeGame>();
}

bool mgrChallengeGame::tryAlertAdCoinDialog() {
    return ChallengeRunOps::tryAlertAdCoinDialog<mgrChallengeGame>();
}

int mgrChallengeGame::getEnergyInfiniteRixaCount() { return db::rixa_db::energyInfiniteAdCount; }

std::string mgrChallengeGame::getEffectPoolKey(const std::string& path) { return EffectPool::keyOf(path); }

void mgrChallengeGame::playEffectByPath(const std::string& effPath, float dur, const glm::vec3& pos,
                                        float scale, const std::string& soundId) {
    ChallengeRunOps::playEffectByPath(effPath, dur, pos, scale, soundId);
}

void mgrChallengeGame::tryPoolBack(float dur, const std::string& path, engine::SceneObject* item) {
    EffectPool::putBack(dur, path, item);
}

const RunState& mgrChallengeGame::runState() {
    struct Challenge : RunState {
        bool started() const override { return bStart; }
        bool paused() const override { return bPause; }
    };
    // One shared object without data of its own: started and paused read the static flags at each
    // call, so a caller may keep the reference and still see the current state.
    static const Challenge state;
    return state;
}

// Sets the fields in memory only; the saved record and the item amounts stay as they are. The base
// values 5 and 20 repeat the fallbacks in loadRecord and must be changed together with them.
void mgrChallengeGame::resetForTests() {
    curStageId = "1";
    curShowStageId = 1;
    bulletId = 1;
    baseAtkNum = 5;
    baseHpNum = 20;
    lastEnergyInfiniteTime = 0;
    bEnergyInfinite = false;
    energyInfiniteAdLookedCount = 0;
    bGuideFirstStage = bAlertedAddDesk = false;
    currSaveInfo = SaveInfo{};
    bChallenge = bChallengeVedIdov = false;
    bStart = bPause = bRunNodeLoaded = false;
    pauseHolders = 0;
    fGetGoldBtnRecoverTime = 0;
    roleLevelPoint = roleLevel = 0;
    bulletLevelDict.clear();
    roleAtkLevel = smallStageId = smallStageLength = 1;
    recoverHp = 0;
    rewardDict.clear();
    stageRewardList.clear();
    stageGotEquipList.clear();
    freeExchangeRewardCount = freeReviveCount = rewardBulletNum = 0;
    adGetAllRewardNum = 1;
    bRightWay = bWrongWay = bEasterEgg = bVedIdovStage = false;
    curEasterEggStageId = 0;
    fEggAlertTime = fSuperGunAlertTime = fAdCoinAlertTime = 0;
    superGunAlertCount = adRoleLevelPointAlertCount = 0;
    // The hooks are dropped too, so that one test's dialogs are not called from the next.
    openLevelUpReward = nullptr;
    openAdGotEquip = nullptr;
    openRightWrongWay = nullptr;
    openEggDialog = nullptr;
    openEnergyOffer = nullptr;
}
