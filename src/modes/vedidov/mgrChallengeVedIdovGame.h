#pragma once
// The VedIdov arena's run manager: the best score (saved, posted to the leaderboard), the per-run state
// every arena class reads and writes (role points and level, weapon levels, score, boss score steps,
// spawner counters, weapon squad, way flags, pause), the skill rules and the two pick lists. All state
// is class-wide; the component loads the record and follows the arena pause events.
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"

namespace db {
struct challenge_mao_shan_role_level_up_atk_level_db;
}

// The arena's saved record: {"gotMaxScore": best score}.
struct VedIdovSaveInfo {
    int gotMaxScore = 0;
};

class mgrChallengeVedIdovGame : public engine::Component, public IEventListener {
  public:
    static constexpr const char* STAGE_ID = "2001";
    static constexpr const char* KEY_STAGE = "mgrChallengeVedIdovGame";
    static constexpr const char* KEY_SHOW_STAGE = "mgrChallengeVedIdovGameCurShowStageId";
    static constexpr const char* KEY_BULLET_ID = "mgrChallengeVedIdovGameBulletId";
    static constexpr const char* KEY_BASE_ATK = "mgrChallengeVedIdovGameBaseAtkNum";
    static constexpr const char* KEY_BASE_HP = "mgrChallengeVedIdovGameBaseHpNum";
    static constexpr const char* KEY_SAVE_INFO = "mgrChallengeVedIdovGameSaveInfo";
    static constexpr const char* EFFECT_POOL = "effect_pool";

    using SaveInfo = VedIdovSaveInfo;

    static inline SaveInfo currSaveInfo;
    static inline std::string curStageId;
    static inline int curShowStageId = 0;
    static inline bool bStart = false;
    static inline bool bPause = false;
    // The dialogs holding the pause now (both pause pairs count).
    static inline int pauseHolders = 0;
    static inline bool bRunNodeLoaded = false;
    static inline int roleLevelPoint = 0;
    static inline int roleLevel = 0;
    static inline int bulletId = 1;
    static inline std::map<int, int> bulletLevelDict;
    static inline int roleAtkLevel = 1;
    static inline int baseHpNum = 20;
    static inline int baseAtkNum = 1;
    static inline int recoverHp = 0;
    static inline int rewardBulletNum = 0;
    static inline bool bRightWay = false;
    static inline bool bWrongWay = false;
    static inline int genedTotalTrapRows = 0;
    static inline int curGroupGenedTrapRows = 0;
    static inline int bossIdx = 0;
    static inline int bossCount = 0;
    static inline int curBossScore = 0;
    static inline int lastBossScore = 0;
    static inline int genedTotalGroupCount = 0;
    static inline int curStageGenedSmallGroupCount = 0;
    static inline int extraBullet1Power = 0;
    static inline int gotScore = 0;
    static inline int weaponId = 0;
    static inline int weaponShowCount = 0;
    static inline int totalGenedTrapBall = 0;
    static inline int weaponCountDownTime = 0;
    // Read only by the operations nothing in the arena calls (below); the reset clears the reward list,
    // its dictionary and the two counts.
    static inline int energyInfiniteAdLookedCount = 0;
    static inline int bulletLevel = 0;
    static inline float fGetGoldBtnRecoverTime = 0;
    static inline std::map<int, bool> rewardDict;
    static inline std::vector<int> stageRewardList;
    static inline std::vector<int> stageGotEquipList;
    static inline bool bLoadedEquipItemIcon = false;
    static inline int freeExchangeRewardCount = 0;
    static inline int freeReviveCount = 0;
    static inline float fEggAlertTime = 0;
    static inline float fSuperGunAlertTime = 0;
    static inline int superGunAlertCount = 0;
    static inline int adRoleLevelPointAlertCount = 0;
    static inline float fAdCoinAlertTime = 0;

    // "GAME_MAO_SHAN_PAUSE_CHALLENGE" / "GAME_MAO_SHAN_RESUME_CHALLENGE" hold and release the pause.
    mgrChallengeVedIdovGame();
    // Loads the record.
    void start() override;
    bool isListenerValid() override { return true; }

    // The six keys; a missing or damaged value falls back to its default (logged when it does not read).
    static void loadRecord();
    static void saveRecord();

    // The per-run reset; run, and bStart cleared, when the host places a stage template.
    static void clearAttrValue();
    static void resetRoleLevel();
    // A dialog holds the run's pause; the flag clears when the last holder lets go.
    static void holdPause();
    static void releasePause();
    // The run moves, whoever held its pause.
    static void clearPause();

    static void addRoleLevelPoint(int value, std::function<void()> cb = nullptr, bool bNoReward = false);
    // The highest level row whose point is at most roleLevelPoint; null when none is.
    static const db::challenge_mao_shan_role_level_up_atk_level_db* getCurrRoleLvData();

    static void setBulletId(int id);
    // One arena level more, up to the weapon's maxLevel; the level event unless told not to.
    static void addBulletLevel(int weaponId, bool bNotSendMsg = false);
    static void reduceBulletLevel(int weaponId);
    static int getBulletLevel(int weaponId);
    static void clearBulletLevel() { bulletLevelDict.clear(); }
    static int getBaseAtkNum() { return baseAtkNum; }
    static int getBaseHpNum() { return baseHpNum; }

    // Applies one skill by its type (1 weapon level, 2 item "12", 3 extra power, 4 rate, 5 range,
    // 6 role points; others nothing). An unknown id does nothing.
    static void addPropSkill(int propId);
    // One weapon skill and one of a drawn type 2..6; a list without weight gives no id (fewer buttons).
    static std::vector<int> getStartSelectSkillPropIdList();
    // Up to three distinct skills by threeToOneWeight.
    static std::vector<int> getThreeToOnePropIdList();
    // A weighted skill of one type by weight; 0 when the type has no row with weight.
    static int randomSkillOfType(int type);
    // The start pick is always offered; the callback is not used.
    static bool tryAlertVedIdovStartSelectSkillDialog(std::function<void()> cb) { return true; }

    static void changeScore(int delta);
    static void changeBossScore();

    static std::string getEffectPoolKey(const std::string& path) { return EFFECT_POOL + path; }

    // What the challenge manager offers and nothing in the arena calls.
    // After a win of curStageId on the challenge stage table: the next stage (past the regular ones
    // the loop stages by id), then resetRoleLevel and clearAttrValue.
    static void passStage();
    // Only a challenge stage with a row is taken (and saved).
    static void setStageId(const std::string& stageId);
    static void doPause();
    static void doResume();
    static int getEnergyInfiniteRixaCount();
    static bool tryAlertEggDialog();
    static bool tryAlertSuperGunDialog();
    static bool tryAlertAdRoleLevelPointDialog();
    static bool tryAlertAdCoinDialog();
    static std::vector<int> getRewardList();
    static void addRewardDict(int rewardId);
    static void clearRewardDict();
    // Capped to the rows of challenge_role_atk_level_db; "MSG_ROLE_ATK_LEVEL_CHANGE_CHALLENGE".
    static void addRoleAtkLevel(int addLevel);
    // Raise the base, save, and say so.
    static void addBaseAtkNum(int n);
    static void addBaseHpNum(int n);
    static void addStageEquipList(int id);
    static void clearStageEquipList() { stageGotEquipList.clear(); }
    static std::vector<int>& getStageEquipList() { return stageGotEquipList; }
    // A drop of the challenge stage row of curStageId (the arena's has none: 0).
    static int randomDropEquipId(int bossType);
    static void playEffectByPath(const std::string& effPath, float dur, const glm::vec3& pos, float scale,
                                 const std::string& soundId);

    static void resetForTests();
};
