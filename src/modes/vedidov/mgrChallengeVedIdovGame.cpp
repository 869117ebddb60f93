/*
 * Holds the state of an arena run and the record that outlives it, all in static members. start
 * loads the record, clearAttrValue sets up a fresh run, and the setters for lasting values save at
 * once. Skills from the pick dialogs enter through addPropSkill, which changes a value here or
 * sends a message to whoever holds it. Pauses from dialogs are counted, so each hold needs its
 * release. Much of the rest hands this class to helpers shared with the other challenge code.
 */
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

#include <algorithm>
#include <climits>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordDamage.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/mgrSdk.h"
#include "meta/challenge/RecordRead.h"
#include "modes/challenge/ChallengeRunOps.h"
#include "modes/challenge/LevelTrack.h"
#include "modes/shared/RunPause.h"
#include "ui/common/PanelEgg.h"
#include "framework/core/BASE_MSG.h"

#include "modes/shared/Saturate.h"
using M = mgrChallengeVedIdovGame;

namespace {

void loadError(const std::string& why) { engine::Log::error("mgrChallengeVedIdovGame.loadRecord error" + why); }
// A key that does not read: logged, and the record as read is kept aside before the key is next saved.
void damaged(const char* key, const std::string& why) {
    loadError(why);
    RecordDamage::keepWhenChanged(key);
}

// A saved decimal int; fallback when absent or empty, fallback and a logged error when it does not read;
// clamped (and logged) into lo..hi.
int readSavedInt(const char* key, int fallback, int lo = INT_MIN, int hi = INT_MAX) {
    auto text = FileRecord::getData(key);
    if (!text || text->empty()) return fallback;
    auto n = RecordRead::integer(*text);
    if (!n) {
        damaged(key, std::string(": ") + key + " is not an integer: \"" + *text + "\"");
        return fallback;
    }
    bool clamped = false;
    int v = RecordRead::clampInt(*n, lo, hi, &clamped);
    if (clamped) loadError(std::string(": ") + key + " " + *text + " clamped to " + std::to_string(v));
    return v;
}

// An absent record or an absent gotMaxScore is a normal first run and gives 0 quietly. Text that
// does not parse, a value that is not an object or a score that is not an integer also gives 0,
// but is logged and kept aside first.
int readBestScore() {
    auto text = FileRecord::getData(M::KEY_SAVE_INFO);
    if (!text || text->empty()) return 0;
    std::string error;
    auto doc = engine::BoundedJson::parse(*text, &error);
    if (!doc) {
        damaged(M::KEY_SAVE_INFO, ": " + error);
        return 0;
    }
    if (!doc->is_object()) {
        damaged(M::KEY_SAVE_INFO, ": SaveInfo is not an object");
        return 0;
    }
    if (!doc->contains("gotMaxScore")) return 0;
    auto n = RecordRead::integer((*doc)["gotMaxScore"]);
    if (!n) {
        damaged(M::KEY_SAVE_INFO, ": gotMaxScore is not an integer");
        return 0;
    }
    // A negative score reads as 0, without a log entry.
    return RecordRead::clampInt(*n, 0, INT_MAX);
}

// Returns ids and weights as parallel lists: a place drawn from the weights is the place of the
// id. A negative weight from weightOf leaves the row out, while a weight of 0 keeps it in the
// lists.
template <class Pick>
std::pair<std::vector<int>, std::vector<int>> skillsWhere(Pick weightOf) {
    std::vector<int> ids, weights;
    const auto* map = db::get_challenge_mao_shan_prop_skill_db_map();
    if (!map) return {ids, weights};
    for (const auto& [key, row] : *map) {
        int w = weightOf(row);
        if (w < 0) continue;
        ids.push_back(Tools::safeParseInt(row.id, 0));
        weights.push_back(w);
    }
    return {ids, weights};
}

}  // namespace

M::mgrChallengeVedIdovGame() {
    // The manager's dialogs hold the pause as the hero's do: the run moves when the last one closes.
    KVEventDispatcher::RegisterEvent(MSG::GAME_MAO_SHAN_PAUSE_CHALLENGE, this, [](const std::any&) { holdPause(); });
    KVEventDispatcher::RegisterEvent(MSG::GAME_MAO_SHAN_RESUME_CHALLENGE, this, [](const std::any&) { releasePause(); });
}

void M::start() {
    currSaveInfo = SaveInfo{};
    loadRecord();
}

void M::loadRecord() {
    currSaveInfo.gotMaxScore = readBestScore();
    baseHpNum = readSavedInt(KEY_BASE_HP, 20, 0, INT_MAX);
    auto stage = FileRecord::getData(KEY_STAGE);
    // The defaults come first, because the two stage keys are taken together or not at all: if the
    // shown number does not read, the saved stage is not used either.
    curStageId = STAGE_ID;
    curShowStageId = 1;
    if (stage && !stage->empty()) {
        auto show = FileRecord::getData(KEY_SHOW_STAGE);
        auto n = show ? RecordRead::integer(*show) : std::nullopt;
        if (n) {
            curStageId = *stage;
            bool clamped = false;
            // A saved "0" becomes 1 and is logged, but the stage id beside it is still used.
            curShowStageId = RecordRead::clampInt(*n, 1, INT_MAX, &clamped);
            if (clamped)
                loadError(std::string(": ") + KEY_SHOW_STAGE + " " + *show + " read as " +
                          std::to_string(curShowStageId));
        } else {
            damaged(KEY_SHOW_STAGE, std::string(": ") + KEY_SHOW_STAGE + " is not an integer");
        }
    }
    bulletId = readSavedInt(KEY_BULLET_ID, 1);
}

// Writes the whole record whichever value changed. A call before loadRecord would therefore put
// the fields' starting values over the saved ones.
void M::saveRecord() {
    FileRecord::setData(KEY_STAGE, curStageId);
    FileRecord::setData(KEY_SHOW_STAGE, std::to_string(curShowStageId));
    FileRecord::setData(KEY_BULLET_ID, std::to_string(bulletId));
    FileRecord::setData(KEY_BASE_ATK, std::to_string(baseAtkNum));
    FileRecord::setData(KEY_BASE_HP, std::to_string(baseHpNum));
    nlohmann::ordered_json info = {{"gotMaxScore", currSaveInfo.gotMaxScore}};
    FileRecord::setData(KEY_SAVE_INFO, info.dump());
}

// Resets what belongs to one run. The stage, the best score and baseHpNum stay, and nothing is
// saved here: the new bulletId and baseAtkNum reach the record with the next saveRecord.
void M::clearAttrValue() {
    resetRoleLevel();
    // No dialog of the last run holds this one's pause.
    pauseHolders = 0;
    // Item "12" starts each run at 1; skills of type 2 add to it.
    if (mItem::Inst) mItem::Inst->setItem("12", 1);
    bulletId = 1;
    clearBulletLevel();
    roleAtkLevel = 1;
    clearRewardDict();
    recoverHp = freeExchangeRewardCount = freeReviveCount = rewardBulletNum = 0;
    bWrongWay = bRightWay = false;
    genedTotalTrapRows = curGroupGenedTrapRows = bossIdx = bossCount = curBossScore = lastBossScore = 0;
    genedTotalGroupCount = curStageGenedSmallGroupCount = extraBullet1Power = gotScore = 0;
    baseAtkNum = 1;
    weaponId = weaponShowCount = totalGenedTrapBall = roleLevelPoint = weaponCountDownTime = 0;
}

void M::holdPause() { RunPause::hold(bPause, pauseHolders); }

void M::releasePause() { RunPause::release(bPause, pauseHolders); }

// Flag and count go together: a count left over from closed dialogs would upset the next hold and
// release.
void M::clearPause() {
    bPause = false;
    pauseHolders = 0;
}

// The level follows from the points, so neither is reset alone.
void M::resetRoleLevel() {
    roleLevel = 0;
    roleLevelPoint = 0;
}

namespace {
// The level kept is min(id, rows), and the change is judged on the level kept: judged on the raw id,
// a row id above the row count would change the level again with every point.
struct VedIdovRoleLevels {
    static const auto* table() { return db::get_challenge_mao_shan_role_level_up_atk_level_db_map(); }
    // With 30 rows, an id of 31 keeps level 30, and the next point compares 30 with 30 and sees no
    // change.
    static int levelOf(int id, int rows) { return std::min(id, rows); }
};
}  // namespace

const db::challenge_mao_shan_role_level_up_atk_level_db* M::getCurrRoleLvData() {
    // Looks the row up by the points, not by the stored roleLevel.
    return LevelTrack::roleRow(db::get_challenge_mao_shan_role_level_up_atk_level_db_map(), roleLevelPoint);
}

// The callback and the flag have no effect here; a caller must not wait for the callback.
void M::addRoleLevelPoint(int value, std::function<void()>, bool) {
    LevelTrack::addRolePoints<VedIdovRoleLevels>(roleLevel, roleLevelPoint, value);
}

void M::setBulletId(int id) {
    bulletId = id;
    saveRecord();
}

void M::addBulletLevel(int id, bool bNotSendMsg) { LevelTrack::raise(bulletLevelDict, id, bNotSendMsg); }

void M::reduceBulletLevel(int id) { LevelTrack::lower(bulletLevelDict, id); }

int M::getBulletLevel(int id) { return LevelTrack::level(bulletLevelDict, id); }

// What addCount means depends on the type. An id without a row, or a type outside 1 to 6, changes
// nothing.
void M::addPropSkill(int propId) {
    const auto* row = db::get_challenge_mao_shan_prop_skill_db(propId);
    if (!row) return;
    switch (row->type) {
        case 1:
            // Here addCount is the weapon's id, not an amount: a row with addCount 3 raises the
            // level of weapon 3.
            addBulletLevel(row->addCount, false);
            break;
        case 2:
            if (mItem::Inst) mItem::Inst->addItem("12", row->addCount, -1);
            break;
        case 3:
            // Used by VedIdovWeapons::volleyPower for projectile id 0 and kept until
            // clearAttrValue.
            extraBullet1Power += row->addCount;
            break;
        case 4:
            // The rate and range levels are not kept in this class, so types 4 and 5 send the
            // amount as a message instead of changing a field.
            KVEventDispatcher::DispatchEvent(MSG::MSG_BULLET_RATE_LEVEL_CHANGE_CHALLENGE, row->addCount);
            break;
        case 5:
            KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_BULLET_RANGE_LEVEL_CHANGE_CHALLENGE,
                                             row->addCount);
            break;
        case 6:
            addRoleLevelPoint(row->addCount);
            break;
        default:
            break;
    }
}

// Returns 0 when nothing can be drawn, so 0 cannot serve as the id of a real skill.
int M::randomSkillOfType(int type) {
    auto [ids, weights] = skillsWhere([type](const auto& row) { return row.type == type ? row.weight : -1; });
    int i = Tools::circleRandom(weights);
    return i < 0 ? 0 : ids[static_cast<size_t>(i)];
}

std::vector<int> M::getStartSelectSkillPropIdList() {
    // Five equal weights give an index of 0 to 4, hence a type of 2 to 6: index 3 means type 5, a
    // range skill. Type 1 is always tried as the other choice, so the two skills never share a
    // type.
    int type = 2 + Tools::circleRandom({10, 10, 10, 10, 10});
    std::vector<int> out;
    // A list without weight (no rows of the type) leaves its button out.
    for (int t : {1, type}) {
        if (int id = randomSkillOfType(t)) out.push_back(id);
    }
    return out;
}

std::vector<int> M::getThreeToOnePropIdList() {
    // Rows of every type can take part here, with a weight column of their own; a negative weight
    // keeps a row out.
    auto [ids, weights] = skillsWhere([](const auto& row) { return row.threeToOneWeight; });
    std::vector<int> out;
    for (int k = 0; k < 3; ++k) {
        int i = Tools::circleRandom(weights);
        if (i < 0) break;
        out.push_back(ids[static_cast<size_t>(i)]);
        // Both lists lose the same place, which prevents repeats and keeps them parallel. Drawing
        // place 1 from ids 4, 7, 9 yields 7 and leaves 4, 9 with their own weights.
        ids.erase(ids.begin() + i);
        weights.erase(weights.begin() + i);
    }
    return out;
}

void M::changeScore(int delta) {
    gotScore = Saturate::add(gotScore, delta);
    // Only a score above the best is saved. With a best of 100, going from 95 to 105 saves 105,
    // while reaching exactly 100 writes nothing.
    if (gotScore <= currSaveInfo.gotMaxScore) return;
    currSaveInfo.gotMaxScore = gotScore;
    saveRecord();
    if (db::rixa_db::isSupportHeadlineImRank)
        mgrSdk::setHeadlineIMRankData(std::to_string(gotScore), 0, 0, "none");
}

// The step grows with bossCount, which is not raised here: 10 at 0, 20 at 1, 30 at 2.
// lastBossScore keeps the total from before the step.
void M::changeBossScore() {
    lastBossScore = curBossScore;
    curBossScore += 10 * bossCount + 10;
}

void M::passStage() {
    // Must be worked out before setStageId replaces the current stage. If the result has no stage
    // row, the old stage stays, yet the run's values are still reset.
    int next = ChallengeRunOps::nextStageAfterWin(curStageId, curShowStageId);
    setStageId(std::to_string(next));
    resetRoleLevel();
    clearAttrValue();
}

void M::setStageId(const std::string& stageId) {
    if (!db::get_challenge_stage_db(stageId)) return;
    curStageId = stageId;
    saveRecord();
}

// These two work on the flag alone and register no holder, unlike holdPause and releasePause.
void M::doPause() { RunPause::pause(bPause); }
void M::doResume() { RunPause::resume(bPause); }
int M::getEnergyInfiniteRixaCount() { return db::rixa_db::energyInfiniteAdCount; }

// The shared helpers get this class as a template argument and reach its state through static
// members, so renaming one of those can break them.
bool M::tryAlertEggDialog() {
    return ChallengeRunOps::tryAlertEggDialog<M>([] { Director::openPanelByWait<PanelEgg>(); });
}
bool M::tryAlertSuperGunDialog() { return ChallengeRunOps::tryAlertSuperGunDialog<M>(); }
bool M::tryAlertAdRoleLevelPointDialog() { return ChallengeRunOps::tryAlertAdRoleLevelPointDialog<M>(); }
bool M::tryAlertAdCoinDialog() { return ChallengeRunOps::tryAlertAdCoinDialog<M>(); }

std::vector<int> M::getRewardList() { return ChallengeRunOps::rewardList<M>(); }
void M::addRewardDict(int rewardId) { ChallengeRunOps::addReward<M>(rewardId, "mgrChallengeVedIdovGame"); }
void M::clearRewardDict() {
    rewardDict.clear();
    stageRewardList.clear();
}

void M::addRoleAtkLevel(int addLevel) {
    // Lasts for the run only: the level is not part of the record, and clearAttrValue puts it back
    // to 1.
    roleAtkLevel = ChallengeRunOps::atkLevelAfter(roleAtkLevel, addLevel);
    KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE);
}

void M::addBaseAtkNum(int n) {
    baseAtkNum += n;
    saveRecord();
    KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_BASE_ATK_CHANGE_CHALLENGE);
}

void M::addBaseHpNum(int n) {
    // Carries over to later runs, since clearAttrValue leaves it alone and loadRecord reads it
    // back.
    baseHpNum += n;
    saveRecord();
    KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_BASE_HP_CHANGE_CHALLENGE);
}

void M::addStageEquipList(int id) { ChallengeRunOps::addUnique(stageGotEquipList, id); }
int M::randomDropEquipId(int bossType) { return ChallengeRunOps::randomDropEquipId(curStageId, bossType); }

void M::playEffectByPath(const std::string& effPath, float dur, const glm::vec3& pos, float scale,
                         const std::string& soundId) {
    ChallengeRunOps::playEffectByPath(effPath, dur, pos, scale, soundId);
}

// Sets by hand what clearAttrValue leaves alone, such as the stage, base HP and alert counters,
// then lets it do the rest. It does not call saveRecord, so the arena's saved keys stay as they
// are.
void M::resetForTests() {
    currSaveInfo = SaveInfo{};
    energyInfiniteAdLookedCount = bulletLevel = superGunAlertCount = adRoleLevelPointAlertCount = 0;
    fGetGoldBtnRecoverTime = fEggAlertTime = fSuperGunAlertTime = fAdCoinAlertTime = 0;
    bLoadedEquipItemIcon = false;
    stageGotEquipList.clear();
    curStageId = STAGE_ID;
    curShowStageId = 0;
    bRunNodeLoaded = bStart = bPause = false;
    pauseHolders = 0;
    baseHpNum = 20;
    clearAttrValue();
}
