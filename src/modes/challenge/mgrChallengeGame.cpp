#include "modes/challenge/mgrChallengeGame.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/core/Director.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "framework/data/rixa_db.h"
#include "framework/services/mgrAdv.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/ChallengeRunOps.h"
#include "modes/challenge/LevelTrack.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/EnergyInfinite.h"
#include "modes/shared/RunPause.h"
#include "modes/shared/RunState.h"
#include "modes/shared/Saturate.h"
#include "ui/common/PanelEgg.h"

namespace {

constexpr const char* RUN_POWER = "12";
constexpr const char* AD_EQUIP_GIFTS = "50";
constexpr int MAX_BLESSINGS = 10;

int itemAmount(const char* id) { return mItem::Inst ? mItem::Inst->getItemAmount(id) : 0; }
void setItem(const char* id, int n) {
    if (mItem::Inst) mItem::Inst->setItem(id, n);
}
void noOpener(const char* what) {
    engine::Log::info(std::string("mgrChallengeGame: no opener for the ") + what);
}

}  // namespace

mgrChallengeGame::mgrChallengeGame() {
    currSaveInfo = SaveInfo{};
    loadRecord();
    EnergyInfinite::provide(
        1, {&energyInfiniteAdLookedCount, &bEnergyInfinite, &lastEnergyInfiniteTime, [] { saveRecord(); }});
    dailyTimer_ = Timer::callLoop(
        1.0f, [] { dailyCheck(); }, this);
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

void mgrChallengeGame::doPause() { RunPause::pause(bPause); }

void mgrChallengeGame::doResume() { RunPause::resume(bPause); }

void mgrChallengeGame::holdPause() { RunPause::hold(bPause, pauseHolders); }

void mgrChallengeGame::releasePause() { RunPause::release(bPause, pauseHolders); }

void mgrChallengeGame::clearPause() { RunPause::clear(bPause, pauseHolders); }

void mgrChallengeGame::enterLobby(bool arena) {
    bChallenge = true;
    bChallengeVedIdov = arena;
}

void mgrChallengeGame::leaveLobby() {
    bChallenge = false;
    bChallengeVedIdov = false;
}

void mgrChallengeGame::setStarted(bool started) { bStart = started; }

void mgrChallengeGame::awaitRunNode() { bRunNodeLoaded = false; }

void mgrChallengeGame::setBonusStage(bool bonus) { bEasterEgg = bonus; }

void mgrChallengeGame::enterBonusStage(int stageId) {
    curEasterEggStageId = stageId;
    bEasterEgg = true;
}

void mgrChallengeGame::enterArenaStage() { bVedIdovStage = true; }

void mgrChallengeGame::takeWrongWay() { bWrongWay = true; }

void mgrChallengeGame::takeRightWay() { bRightWay = true; }

void mgrChallengeGame::useFreeRevive() { ++freeReviveCount; }

void mgrChallengeGame::useFreeExchange() { ++freeExchangeRewardCount; }

void mgrChallengeGame::spendGetAllRewards() { adGetAllRewardNum = 0; }

namespace {
// The role level is the row's id.
struct ChallengeRoleLevels {
    static const auto* table() { return db::get_challenge_role_level_up_db_map(); }
    static int levelOf(int id, int) { return id; }
};
}  // namespace

const db::challenge_role_level_up_db* mgrChallengeGame::getCurrRoleLvData() {
    return LevelTrack::roleRow(db::get_challenge_role_level_up_db_map(), roleLevelPoint);
}

void mgrChallengeGame::addRoleLevelPoint(int value, std::function<void()> cb, bool bNoReward) {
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
    roleAtkLevel = ChallengeRunOps::atkLevelAfter(roleAtkLevel, addLevel);
    KVEventDispatcher::DispatchEvent(MSG::MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE);
}

void mgrChallengeGame::setBulletId(int id) {
    bulletId = id;
    saveRecord();
}

void mgrChallengeGame::addBulletLevel(int weaponId, bool bNotSendMsg) {
    LevelTrack::raise(bulletLevelDict, weaponId, bNotSendMsg);
}

void mgrChallengeGame::reduceBulletLevel(int weaponId) { LevelTrack::lower(bulletLevelDict, weaponId); }

int mgrChallengeGame::getBulletLevel(int weaponId) { return LevelTrack::level(bulletLevelDict, weaponId); }

void mgrChallengeGame::clearBulletLevel() { bulletLevelDict.clear(); }

int mgrChallengeGame::applyBlessings(int addType, int value) {
    int n = std::min(itemAmount(ITEM_VIDEOS_TODAY), MAX_BLESSINGS);
    for (int i = 1; i <= n; ++i) {
        const auto* row = db::get_challenge_bless_db(i);
        if (!row || row->addType != addType) continue;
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
    float r1 = hatRow ? hatRow->addAtkRatio : 0.0f;
    float r2 = 1.0f + (weaponRow ? weaponRow->addAtkRatio : 0.0f);
    int a2 = 0;
    if (weaponRow)
        a2 = Saturate::floorToInt(weaponRow->baseAttrNum +
                                  weaponRow->upgradeAddAttrNum * static_cast<float>(weapon->level - 1));
    // Saved amounts may reach the int limit: the sums saturate instead of wrapping.
    int base = Saturate::toInt(static_cast<int64_t>(baseAtkNum) + a2);
    int atk = Saturate::floorToInt((r1 + r2) * static_cast<float>(base));
    return applyBlessings(BLESS_ADD_TYPE::ATK, atk);
}

int mgrChallengeGame::getBaseHpNum() {
    int hp = baseHpNum;
    const EquipLevel* cloth = mgrEquip::getEquippedByTypeId(3);
    if (const auto* row = cloth ? db::get_challenge_equip_db(cloth->equipId) : nullptr)
        hp = Saturate::floorToInt((static_cast<float>(baseHpNum) + row->baseAttrNum2 +
                                   row->upgradeAddAttrNum * static_cast<float>(cloth->level - 1)) *
                                  (1.0f + row->addHpRatio));
    return applyBlessings(BLESS_ADD_TYPE::HP, hp);
}

void mgrChallengeGame::addBaseAtkNum(int n) {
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
    rewardDict.clear();
    stageRewardList.clear();
}

void mgrChallengeGame::addStageEquipList(int id) { ChallengeRunOps::addUnique(stageGotEquipList, id); }

void mgrChallengeGame::clearStageEquipList() { stageGotEquipList.clear(); }

std::vector<std::pair<int, int>> mgrChallengeGame::getDropWeights(int bossType) {
    return ChallengeRunOps::dropWeights(curStageId, bossType);
}

int mgrChallengeGame::randomDropEquipId(int bossType) {
    return ChallengeRunOps::randomDropEquipId(curStageId, bossType);
}

bool mgrChallengeGame::tryAlertAdRoleLevelPointDialog() {
    return ChallengeRunOps::tryAlertAdRoleLevelPointDialog<mgrChallengeGame>();
}

bool mgrChallengeGame::tryAlertAdGotEquipDialog(std::function<void()> cb) {
    if (!mgrAdv::checkActive("ad_got_equip_challenge") || itemAmount(AD_EQUIP_GIFTS) <= 0) return false;
    if (openAdGotEquip)
        openAdGotEquip(std::move(cb));
    else
        noOpener("advertisement equipment gift");
    return true;
}

bool mgrChallengeGame::tryAlertEggDialog() {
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
    static const Challenge state;
    return state;
}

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
    openLevelUpReward = nullptr;
    openAdGotEquip = nullptr;
    openRightWrongWay = nullptr;
    openEggDialog = nullptr;
    openEnergyOffer = nullptr;
}
