/*
 * Keeps the bonus stages' progress in static members shared by all callers. The saved entry count
 * picks which stage comes next, while level points gathered in a run are looked up in a level
 * table to give the role level. A level change is announced by an event rather than by a direct
 * call. Effects, pausing and sounds are handed to the shared run helpers. clearAttrValue puts
 * level, bullet and start flag back for a new run, and the entry count survives it.
 */
#include "modes/easteregg/mgrChallengeEasterEggGame.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordDamage.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "meta/challenge/RecordRead.h"
#include "modes/challenge/ChallengeRunOps.h"
#include "modes/shared/Saturate.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunPause.h"
#include "modes/shared/RunState.h"
#include "modes/shared/RunUtil.h"

mgrChallengeEasterEggGame::mgrChallengeEasterEggGame() {
    currSaveInfo = SaveInfo{};
    loadRecord();
}

// The count is zeroed first, so each early return below leaves a usable 0. An absent record or an
// absent key is normal and is not reported, while text that does not parse, a non-object or a
// wrong type goes through damaged.
void mgrChallengeEasterEggGame::loadRecord() {
    currSaveInfo = SaveInfo{};
    auto text = FileRecord::getData(RECORD_KEY);
    if (!text || text->empty()) return;
    std::string error;
    auto parsed = engine::BoundedJson::parse(*text, &error);
    auto damaged = [](const std::string& why) {
        engine::Log::error("mgrChallengeEasterEggGame.loadRecord error" + why);
        RecordDamage::keepWhenChanged(RECORD_KEY);
    };
    if (!parsed) return damaged(error);
    const auto& doc = *parsed;
    if (!doc.is_object()) return damaged(": not an object");
    if (!doc.contains("enterEasteEggCount")) return;
    if (auto n = RecordRead::integer(doc["enterEasteEggCount"])) {
        bool clamped = false;
        // A stored -3 becomes 0 and a number above INT_MAX becomes INT_MAX, so the stage choice
        // can rely on a count that is not negative.
        currSaveInfo.enterEasteEggCount = RecordRead::clampInt(*n, 0, INT_MAX, &clamped);
        if (clamped)
            engine::Log::warn("mgrChallengeEasterEggGame.loadRecord: enterEasteEggCount " +
                              std::to_string(*n) + " clamped to " +
                              std::to_string(currSaveInfo.enterEasteEggCount));
    } else {
        // The count of bonus visits picks the next bonus stage: a wrong type starts it again, said.
        damaged(": enterEasteEggCount does not read, counted from 0");
    }
}

// The entry count is the whole record. Stage, level and bullet are not written, even though their
// setters call this.
void mgrChallengeEasterEggGame::saveRecord() {
    FileRecord::setData(
        RECORD_KEY, nlohmann::ordered_json{{"enterEasteEggCount", currSaveInfo.enterEasteEggCount}}.dump());
}

// With the table switch at 1 the visits cycle without end: counts 0, 1, 2, 3 give stages 2, 1,
// 1002, 2. Otherwise those same three stages come once in that order, and from count 3 on each
// call makes a fresh weighted draw, so two calls with the same count can differ.
int mgrChallengeEasterEggGame::getEasterEggStageId() {
    int c = currSaveInfo.enterEasteEggCount;
    if (db::rixa_db::b_daren_easter_egg == 1) {
        int r = c % 3;
        return r == 0 ? 2 : r == 2 ? 1002 : 1;
    }
    if (c == 0) return 2;
    if (c == 1) return 1;
    if (c == 2) return 1002;
    // The i-th row in table order is drawn, whatever its key.
    std::vector<int> weights;
    // Filled in step with weights, so the drawn index names the same row in both lists.
    std::vector<const db::challenge_easter_egg_stage_db*> rows;
    if (auto* map = db::get_challenge_easter_egg_stage_db_map())
        for (const auto& [key, row] : *map) {
            weights.push_back(row.weight);
            rows.push_back(&row);
        }
    int i = Tools::circleRandom(weights);
    // An index outside the list, as an empty table may give, becomes a null row and falls through
    // to stage 1.
    const auto* row = i >= 0 && i < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(i)] : nullptr;
    auto id = row ? RecordRead::integer(row->stageId) : std::nullopt;
    if (!id) {
        engine::Log::warn("mgrChallengeEasterEggGame: no bonus stage row to draw; the weapon stage 1");
        return 1;
    }
    return RecordRead::clampInt(*id, INT_MIN, INT_MAX);
}

void mgrChallengeEasterEggGame::addEnterEasterEggCount(int n) {
    // The sum is made in 64 bits so that adding to a count near INT_MAX cannot overflow. A
    // negative n can take the count down to 0 but no further: 2 with -5 gives 0.
    currSaveInfo.enterEasteEggCount = Saturate::toInt(std::max<int64_t>(0, static_cast<int64_t>(currSaveInfo.enterEasteEggCount) + n));
    saveRecord();
}

void mgrChallengeEasterEggGame::cleanEnterEasterEggCount() {
    currSaveInfo.enterEasteEggCount = 0;
    saveRecord();
}

void mgrChallengeEasterEggGame::clearAttrValue() {
    roleLevel = 0;
    roleLevelPoint = 0;
    bStart = false;
    setBulletId(1);
}

// An id without a row leaves the current stage as it was, with no message to the caller.
void mgrChallengeEasterEggGame::setStageId(const std::string& stageId) {
    if (!db::get_challenge_easter_egg_stage_db(stageId)) return;
    curStageId = stageId;
    saveRecord();
}

void mgrChallengeEasterEggGame::resetRoleLevel() {
    roleLevel = 0;
    roleLevelPoint = 0;
}

// Scans the whole table and compares ids as numbers, so the row order does not matter. If rows 1,
// 2 and 3 ask for 0, 10 and 30 points, 12 points give row 2. The highest id wins, not the highest
// point, so points should rise with the ids. Rows whose id is not a number are skipped.
const db::challenge_easter_egg_role_level_up_db* mgrChallengeEasterEggGame::getCurrRoleLvData() {
    const db::challenge_easter_egg_role_level_up_db* best = nullptr;
    int bestId = INT_MIN;
    if (auto* map = db::get_challenge_easter_egg_role_level_up_db_map())
        for (const auto& [key, row] : *map) {
            int id = 0;
            if (row.point > roleLevelPoint || !RunUtil::parseInt(row.id, id)) continue;
            if (!best || id > bestId) {
                best = &row;
                bestId = id;
            }
        }
    return best;
}

void mgrChallengeEasterEggGame::addRoleLevelPoint(int value) {
    int before = roleLevel;
    roleLevelPoint += value;
    const auto* row = getCurrRoleLvData();
    int id = 0;
    // When no row is reached the old level stays. A negative value that drops the points to a
    // lower row changes the level and sends the event too.
    if (!row || !RunUtil::parseInt(row->id, id) || id == before) return;
    roleLevel = id;
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_EASTER_EGG_ROLE_LEVEL_CHANGED_CHALLENGE);
}

std::string mgrChallengeEasterEggGame::getEffectPoolKey(const std::string& path) {
    return EffectPool::keyOf(path);
}

void mgrChallengeEasterEggGame::playEffectByPath(const std::string& effPath, float dur, const glm::vec3& pos,
                                                 float scale, const std::string& soundId) {
    ChallengeRunOps::playEffectByPath(effPath, dur, pos, scale, soundId);
}

// curShowStageId keeps counting past the table, while curStageId gets the stage really played.
// With 5 rows and loop ids 3, 4 and 5, counts 6, 7 and 8 play stages 3, 4 and 5, and count 9 plays
// 3 again.
void mgrChallengeEasterEggGame::passStage() {
    ++curShowStageId;
    int next = curShowStageId;
    auto* map = db::get_challenge_easter_egg_stage_db_map();
    int rows = map ? static_cast<int>(map->size()) : 0;
    if (curShowStageId > rows) {
        std::vector<int> loops;
        if (map)
            for (const auto& [key, row] : *map) {
                int id = 0;
                if (row.bLoopStage && RunUtil::parseInt(row.id, id)) loops.push_back(id);
            }
        std::sort(loops.begin(), loops.end());
        if (loops.empty()) {
            next = 1;
        } else {
            int n = static_cast<int>(loops.size());
            int k = (curShowStageId - rows) % n;
            // k counts from 1, so a remainder of 0 means the last loop stage.
            if (k == 0) k = n;
            next = loops[static_cast<size_t>(k - 1)];
        }
    }
    setStageId(std::to_string(next));
    resetRoleLevel();
}

void mgrChallengeEasterEggGame::doPause() { RunPause::pause(bPause); }
void mgrChallengeEasterEggGame::doResume() { RunPause::resume(bPause); }
bool mgrChallengeEasterEggGame::tryAlertSuperGunDialog() {
    return ChallengeRunOps::tryAlertSuperGunDialog<mgrChallengeEasterEggGame>();
}

void mgrChallengeEasterEggGame::tryPoolBack(float dur, const std::string& path, engine::SceneObject* item) {
    EffectPool::putBack(dur, path, item);
}

// Each of the two shot sounds has its own time stamp, so one does not silence the other.
void mgrChallengeEasterEggGame::playShootBullet1To4Sound() {
    if (RunUtil::throttle(lastPlayBullet1SoundTime, 0.05f)) RunFeedback::playSound("10063");
}

void mgrChallengeEasterEggGame::playShootBullet5Sound() {
    if (RunUtil::throttle(lastPlayBullet5SoundTime, 0.05f)) RunFeedback::playSound("10064");
}

// The shared object holds no data and reads the static flags at each call, so a caller may keep
// the reference and still see later changes.
const RunState& mgrChallengeEasterEggGame::runState() {
    struct Bonus : RunState {
        bool started() const override { return bStart; }
        bool paused() const override { return bPause; }
    };
    static const Bonus state;
    return state;
}

void mgrChallengeEasterEggGame::setBulletId(int id) {
    bulletId = id;
    saveRecord();
}

// Static state would otherwise carry over from one test to the next. The saved record is left
// untouched.
void mgrChallengeEasterEggGame::resetForTests() {
    currSaveInfo = SaveInfo{};
    curStageId = "1";
    curShowStageId = 1;
    bStart = bPause = false;
    roleLevel = roleLevelPoint = 0;
    bulletId = 1;
    lastPlayBullet1SoundTime = lastPlayBullet5SoundTime = -1;
    fSuperGunAlertTime = 0;
    superGunAlertCount = 0;
}
