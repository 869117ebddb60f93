/*
 * Keeps the shared state of the normal mode and its saved record. loadRecord fills the state and
 * repairs values that the tables do not know; saveRecord writes it back, and the setters for
 * stage, bullet and vibration call it themselves. Winning a stage raises the shown stage number,
 * turns that number into a stage id and saves, while playedStageId keeps the stage just won.
 * Optional offers pass through a shared throttle, and pausing, effects and vibration are handed to
 * shared helpers.
 */
#include "modes/normal/mgrGame.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "framework/services/mgrAdv.h"
#include "framework/services/mgrSdk.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/NearestRow.h"
#include "modes/shared/OfferThrottle.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunPause.h"
#include "modes/shared/RunState.h"
#include "ui/common/PanelEgg.h"

// Does nothing when bDiFuStage is set or the stage's row lacks its own flag. Counts of 1 and 2 are
// only stored; reaching 3 sets the permission and sends the event, and further additions send it
// again until the count is cleared.
void mgrGame::addContinuousPassRedDoorCount(int count) {
    if (bDiFuStage) return;
    auto* row = db::get_stage_db(curStageId);
    if (!row || !row->bDiFuStage) return;
    continuousPassRedDoorCount += count;
    if (continuousPassRedDoorCount > 2) {
        bCanEnterDiFuStage = true;
        KVEventDispatcher::DispatchEvent(MSG::MSG_CAN_ENTER_DI_FU_STAGE);
    }
}

void mgrGame::clearContinuousPassRedDoorCount() { continuousPassRedDoorCount = 0; }

void mgrGame::addGhostWallHitWord(int wordId) {
    auto& list = ghostWallHitWordList;
    list.push_back(wordId);
    auto readsInOrder = [&](size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (list[i] != static_cast<int>(i) + 1) return false;
        return true;
    };
    // Only the first four words are compared, so hits after the unlock neither clear the list nor
    // take the unlock back.
    if (list.size() >= 4 && readsInOrder(4)) {
        isGhostWallUnlocked = true;
        return;
    }
    // A correct beginning such as 1, 2 is kept. A wrong word drops the whole list and is not kept
    // as a new beginning: after 1, 2, 1 the list is empty and the next word must be 1.
    if (list.size() > 3 || !readsInOrder(list.size())) list.clear();
}

void mgrGame::clearGhostWallHitWord() { ghostWallHitWordList.clear(); }

std::string mgrGame::getCurrRoleLvId() {
    auto* map = db::get_role_level_up_db_map();
    std::string best = "0";
    long best_id = -1;
    if (!map) return best;
    // Takes the highest id whose point threshold is reached. With rows 1, 2 and 3 at 10, 40 and 90
    // points, 50 points give "2"; below 10 the answer stays "0". Ids are compared as numbers
    // because as text "10" comes before "9".
    for (const auto& [key, row] : *map) {
        long id = std::strtol(key.c_str(), nullptr, 10);
        if (row.point <= roleLevelPoint && id > best_id) {
            best_id = id;
            best = key;
        }
    }
    return best;
}

void mgrGame::addRoleLevelPoint(int points) {
    roleLevelPoint += points;
    int level = static_cast<int>(std::strtol(getCurrRoleLvId().c_str(), nullptr, 10));
    if (level != roleLevel) {
        // Stored before the event, so listeners read the new level. Points that skip several
        // levels still send one event.
        roleLevel = level;
        KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_LEVEL_CHANGED);
    }
}

void mgrGame::resetRoleLevel() {
    roleLevel = 0;
    roleLevelPoint = 0;
}

void mgrGame::doPause() { RunPause::pause(bPause); }

void mgrGame::doResume() { RunPause::resume(bPause); }

std::string mgrGame::getEffectPoolKey(const std::string& path) { return EffectPool::keyOf(path); }

const RunState& mgrGame::runState() {
    struct Normal : RunState {
        bool started() const override { return bStart; }
        bool paused() const override { return bPause; }
    };
    static const Normal state;
    return state;
}

void mgrGame::playEffectByPath(const std::string& path, float duration, const glm::vec3& pos, float scale,
                               const std::string& soundId) {
    if (!soundId.empty()) RunFeedback::playSound(soundId);
    EffectPool::showAt(path, duration, pos, scale);
}

void mgrGame::tryPoolBack(float seconds, const std::string& path, engine::SceneObject* obj) {
    EffectPool::putBack(seconds, path, obj);
}

namespace {

// The whole decimal text of an int, or nothing.
std::optional<int> readInt(const std::optional<std::string>& text, std::string& why) {
    if (!text) return std::nullopt;
    const char* begin = text->c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    long v = std::strtol(begin, &end, 10);
    // Rejects text without digits, trailing characters as in "12a", and values outside 32 bits.
    // The limits matter where long has 64 bits, ERANGE where it has 32.
    if (end == begin || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
        why = "not an integer: \"" + *text + "\"";
        return std::nullopt;
    }
    return static_cast<int>(v);
}

bool nonEmpty(const std::optional<std::string>& v) { return v && !v->empty(); }

}  // namespace

void mgrGame::loadRecord() {
    VibrationSetting::load();
    bGuideFirstStage = Tools::safeParseBool(FileRecord::getData(KEY_GUIDE_FIRST_STAGE));
    bAlertedAddDesk = Tools::safeParseBool(FileRecord::getData(KEY_ALERTED_ADD_DESK));
    bPassedGhostWallStage = Tools::safeParseBool(FileRecord::getData(KEY_PASSED_GHOST_WALL));
    bPassedNoBulletStage = Tools::safeParseBool(FileRecord::getData(KEY_PASSED_NO_BULLET));

    if (auto t = FileRecord::getData(KEY_ENERGY_INFINITE_TIME); nonEmpty(t)) {
        int64_t now = Tools::nowSecond();
        lastEnergyInfiniteTime = Tools::safeParseLong(*t, now);
        if (Tools::isOneDay(lastEnergyInfiniteTime, now)) bEnergyInfinite = true;
    }

    // The stage id and the shown number are accepted only as a pair: if the number is missing or
    // unreadable, both stay at 1.
    curStageId = "1";
    curShowStageId = 1;
    if (auto stage = FileRecord::getData(KEY_STAGE); nonEmpty(stage)) {
        // readInt leaves this untouched when there is no text, so the log then says "missing".
        std::string why = "missing";
        if (auto n = readInt(FileRecord::getData(KEY_SHOW_STAGE), why)) {
            curStageId = *stage;
            curShowStageId = *n;
        } else {
            engine::Log::error("mgrGame.loadRecord error " + why);
        }
    }
    if (curShowStageId < 1) {
        engine::Log::warn("mgrGame.loadRecord: stage number " + std::to_string(curShowStageId) + " read as 1");
        curShowStageId = 1;
    }
    if (std::string near = nearestStageId(curStageId); near != curStageId) {
        engine::Log::warn("mgrGame.loadRecord: no stage " + curStageId + " in the tables, playing stage " + near);
        curStageId = near;
    }
    playedStageId = curStageId;

    bulletId = 1;
    if (auto b = FileRecord::getData(KEY_BULLET); nonEmpty(b)) {
        std::string why;
        if (auto n = readInt(b, why))
            bulletId = *n;
        else
            engine::Log::error("mgrGame.loadRecord error " + why);
    }
    // Without a loaded bullet table the saved id is kept, since there is nothing to check it
    // against.
    if (db::get_bullet_db_map() && !db::get_bullet_db(std::to_string(bulletId))) {
        engine::Log::warn("mgrGame.loadRecord: no bullet " + std::to_string(bulletId) + ", using bullet 1");
        bulletId = 1;
    }
}

std::string mgrGame::nearestStageId(const std::string& stageId) {
    auto* map = db::get_stage_db_map();
    // An id that exists, or that cannot be checked for lack of rows, comes back unchanged.
    // Otherwise the nearest row is used, or the first one if the search finds none.
    if (!map || map->size() == 0 || db::get_stage_db(stageId)) return stageId;
    std::string near = NearestRow::find(*map, stageId);
    return near.empty() ? map->begin()->first : near;
}

void mgrGame::saveRecord() {
    FileRecord::setData(KEY_STAGE, curStageId);
    FileRecord::setData(KEY_SHOW_STAGE, std::to_string(curShowStageId));
    FileRecord::setData(KEY_BULLET, std::to_string(bulletId));
    VibrationSetting::save();
    if (lastEnergyInfiniteTime > 0)
        FileRecord::setData(KEY_ENERGY_INFINITE_TIME, std::to_string(lastEnergyInfiniteTime));
    // These flags are written only when set, so a save never replaces a stored "True" with a false
    // value.
    if (bAlertedAddDesk) FileRecord::setData(KEY_ALERTED_ADD_DESK, "True");
    if (bGuideFirstStage) FileRecord::setData(KEY_GUIDE_FIRST_STAGE, "True");
    if (bPassedGhostWallStage) FileRecord::setData(KEY_PASSED_GHOST_WALL, "True");
    if (bPassedNoBulletStage) FileRecord::setData(KEY_PASSED_NO_BULLET, "True");
}

void mgrGame::setStageId(const std::string& stageId) {
    // An id without a row changes nothing, and nothing is saved either.
    if (!db::get_stage_db(stageId)) return;
    curStageId = stageId;
    saveRecord();
}

// Numbers up to the table size are used as ids directly, which relies on ids running from 1 to
// that size. Higher numbers cycle through the loop stages. With 100 rows and loop stages 20, 35
// and 50, number 101 gives 20; 103 gives remainder 0, read as 3, so 50; 104 gives 20 again.
std::string mgrGame::stageIdForNumber(int n) {
    auto* map = db::get_stage_db_map();
    if (!map) return "1";
    long c = static_cast<long>(map->size());
    if (n <= c) return std::to_string(n);
    std::vector<long> loops;
    for (const auto& [key, row] : *map)
        if (row.bLoopStage) loops.push_back(std::strtol(row.id.c_str(), nullptr, 10));
    if (loops.empty()) return "1";
    // Sorted as numbers, so the cycle does not depend on the order of the map.
    std::sort(loops.begin(), loops.end());
    long m = static_cast<long>(loops.size());
    long i = (n - c) % m;
    if (i == 0) i = m;
    return std::to_string(loops[i - 1]);
}

void mgrGame::passStage() {
    // Must come before the stage advances, because playedStageRow has to return the row of the
    // stage just won.
    playedStageId = curStageId;
    // Stops at the largest value, as signed overflow is undefined.
    if (curShowStageId < INT32_MAX) curShowStageId += 1;
    setStageId(stageIdForNumber(curShowStageId));
    resetRoleLevel();
}

const db::stage_db* mgrGame::playedStageRow() { return db::get_stage_db(playedStageId); }

int mgrGame::getEnergyInfiniteRixaCount() { return db::rixa_db::energyInfiniteAdCount; }

bool mgrGame::tryAlertEggDialog() {
    if (!OfferThrottle::take(db::rixa_db::egg_dialog, 4, fEggAlertTime)) return false;
    if (openEggDialog)
        openEggDialog();
    else
        Director::openPanel<PanelEgg>();
    return true;
}

bool mgrGame::tryAlertSuperGunDialog() {
    if (!mgrAdv::checkActive("super_gun")) return false;
    // The throttle is asked last, so stage 1 or an inactive advertisement leaves its time alone.
    if (curShowStageId < 2 || !OfferThrottle::take(db::rixa_db::super_gun_dialog, 2, fSuperGunAlertTime)) return false;
    superGunAlertCount = OfferThrottle::nextCount(superGunAlertCount);
    return true;
}

bool mgrGame::tryAlertAdCoinDialog() {
    if (!mgrAdv::checkActive("free_add_coin")) return false;
    return OfferThrottle::take(db::rixa_db::free_ad_coin_dialog, 2, fAdCoinAlertTime);
}

const db::role_level_up_db* mgrGame::getCurrRoleLvData() {
    return db::get_role_level_up_db(getCurrRoleLvId());
}

bool mgrGame::isCanEnterDiFuStage() {
    // Recomputed from the count, so the permission ends after a clear, which resets the count but
    // not this flag.
    bCanEnterDiFuStage = continuousPassRedDoorCount > 2;
    return bCanEnterDiFuStage;
}

// Judged from the list itself: clearing the words makes this false, while isGhostWallUnlocked
// stays set.
bool mgrGame::isUnlockGhostWall() {
    const auto& list = ghostWallHitWordList;
    if (list.size() < 4) return false;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] != static_cast<int>(i) + 1) return false;
    return true;
}

void mgrGame::setVibrateEnable(bool value) {
    VibrationSetting::setEnabled(value);
    saveRecord();
}

void mgrGame::setBulletId(int id) {
    // Stored without a table check; loadRecord replaces an unknown id with 1.
    bulletId = id;
    saveRecord();
}

bool mgrGame::getVibrateEnable() { return VibrationSetting::isEnabled(); }

void mgrGame::vibrate(const std::string& intensity) { VibrationSetting::vibrate(intensity); }

// Does not call saveRecord, so a later loadRecord can bring stored values back. New static state
// belongs here too, or it carries over from one test to the next.
void mgrGame::resetForTests() {
    curStageId = "1";
    curShowStageId = 1;
    bStart = bPause = bNoBulletStage = bGuideFirstStage = false;
    roleLevelPoint = roleLevel = continuousPassRedDoorCount = 0;
    bCanEnterDiFuStage = bDiFuStage = false;
    bulletId = 1;
    bGhostWallStage = false;
    ghostWallHitWordList.clear();
    isGhostWallUnlocked = false;
    ghostWallLoopCount = 0;
    VibrationSetting::reset();
    energyInfiniteAdLookedCount = 0;
    bEnergyInfinite = false;
    lastEnergyInfiniteTime = 0;
    bAlertedAddDesk = bPassedGhostWallStage = bPassedNoBulletStage = bNormal = false;
    fGetGoldBtnRecoverTime = fEggAlertTime = fSuperGunAlertTime = fAdCoinAlertTime = 0;
    superGunAlertCount = 0;
    playedStageId = "1";
    openEggDialog = nullptr;
}
