#pragma once
// The challenge mode's progress and run manager. Saved half: the selected and unlocked stage, the
// permanent base attack and hit points, pass-reward states, the daily blessing counters and the day
// of infinite energy. Run half: role level, attack level, weapon levels, the attack and HP formulas,
// the level-up reward draw, the drop roll, the offer throttles and pooled effects. All state lives
// in class-wide fields; the component only loads the record and runs the daily check. The saved half
// is in mgrChallengeGameRecord.cpp, the run half in mgrChallengeGame.cpp.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class SceneObject;
}
namespace db {
struct challenge_role_level_up_db;
}
class RunState;
class Timer;

// Values of challenge_bless_db.addType.
struct BLESS_ADD_TYPE {
    static constexpr int HP = 1;
    static constexpr int ATK = 2;
    static constexpr int RANGE = 3;
    static constexpr int RATE = 4;
    static constexpr int REVIVE = 5;
};

// The structured part of the mgrChallengeGame record.
struct ChallengeSaveInfo {
    // Pass-reward state per stage id: 0 none, 1 receivable, 2 received.
    nlohmann::ordered_map<std::string, int> challengeStageRewardDict;
    int64_t lastBlessRefreshTime = 0;
    int blessReviveCount = 0;
};

class mgrChallengeGame : public engine::Component {
  public:
    using SaveInfo = ChallengeSaveInfo;

    // Record keys, in the order they are written.
    static constexpr const char* KEY_STAGE = "mgrChallengeGame";
    static constexpr const char* KEY_SHOW_STAGE = "mgrChallengeGameCurShowStageId";
    static constexpr const char* KEY_BULLET = "mgrChallengeGameBulletId";
    static constexpr const char* KEY_BASE_ATK = "mgrChallengeGameBaseAtkNum";
    static constexpr const char* KEY_BASE_HP = "mgrChallengeGameBaseHpNum";
    static constexpr const char* KEY_ENERGY_INFINITE_TIME = "mgrChallengeGameEnergyInfiniteTime";
    static constexpr const char* KEY_ALERTED_ADD_DESK = "mgrChallengeGameAlertedAddDesk";
    static constexpr const char* KEY_GUIDE_FIRST_STAGE = "mgrChallengeGameGuideFirstStage";
    static constexpr const char* KEY_SAVE_INFO = "mgrChallengeGameSaveInfo";
    // Item "40": the videos watched today (cleared each day; it bounds the blessings applied).
    static constexpr const char* ITEM_VIDEOS_TODAY = "40";

    // ---- saved state
    static inline std::string curStageId = "1";
    static inline int curShowStageId = 1;
    static inline int bulletId = 1;
    static inline int baseAtkNum = 5;
    static inline int baseHpNum = 20;
    static inline int64_t lastEnergyInfiniteTime = 0;
    static inline bool bEnergyInfinite = false;
    static inline int energyInfiniteAdLookedCount = 0;
    static inline bool bGuideFirstStage = false;
    static inline bool bAlertedAddDesk = false;
    static inline SaveInfo currSaveInfo;
    static inline bool bChallenge = false;
    static inline bool bChallengeVedIdov = false;

    // ---- run state
    static inline bool bStart = false;
    static inline bool bPause = false;
    // Dialogs holding the pause ("GAME_PAUSE_CHALLENGE" without its "GAME_RESUME_CHALLENGE" yet).
    static inline int pauseHolders = 0;
    static inline bool bRunNodeLoaded = false;
    static inline int roleLevelPoint = 0;
    static inline int roleLevel = 0;
    static inline std::map<int, int> bulletLevelDict;
    static inline int roleAtkLevel = 1;
    static inline int smallStageId = 1;
    static inline int smallStageLength = 1;
    static inline int recoverHp = 0;
    static inline std::map<int, bool> rewardDict;
    static inline std::vector<int> stageRewardList;
    static inline std::vector<int> stageGotEquipList;
    static inline int freeExchangeRewardCount = 0;
    static inline int freeReviveCount = 0;
    static inline int rewardBulletNum = 0;
    static inline int adGetAllRewardNum = 1;
    static inline bool bRightWay = false;
    static inline bool bWrongWay = false;
    static inline bool bEasterEgg = false;
    static inline int curEasterEggStageId = 0;
    static inline bool bVedIdovStage = false;

    // ---- offer throttles
    static inline float fEggAlertTime = 0;
    static inline float fSuperGunAlertTime = 0;
    static inline float fAdCoinAlertTime = 0;
    static inline int superGunAlertCount = 0;
    static inline int adRoleLevelPointAlertCount = 0;
    // Last banner of the win screen, in engine seconds; not saved.
    static inline float fGetGoldBtnRecoverTime = 0;

    // Zeroes the structured record, loads every key and starts the 1 s daily check.
    mgrChallengeGame();

    // ---- saved progress
    static void loadRecord();
    static void saveRecord();
    // The daily reset when the last one was on another day; the component runs it every second.
    static void dailyCheck();
    // Number of regular stages: the table's rows less the two bonus rows.
    static int regularStageCount();
    static void setStageId(const std::string& stageId);
    static void passStage();
    static int getStageRewardState(int stageId);
    static void setStageRewardState(int stageId, int state);
    static void receiveStageReward(int stageId);
    static bool canReceiveStageReward();
    static int getBlessReviveCount();
    static void addBlessReviveCount(int count);

    // ---- run
    static void clearAttrValue();
    static void resetRoleLevel();
    static void doPause();
    static void doResume();
    // A dialog over the run holds the pause; the run moves again when the last holder lets go.
    static void holdPause();
    static void releasePause();
    // The run moves, whoever held its pause (a give-up, a new start).
    static void clearPause();

    // ---- what the lobby and its screens change
    // The lobby opens (arena: straight into the arena); leaving it for the main menu clears both.
    static void enterLobby(bool arena);
    static void leaveLobby();
    // The stage in place may run (true), or a new one is being put in place (false).
    static void setStarted(bool started);
    // A new run stage goes in: the hero waits for its first segment again.
    static void awaitRunNode();
    // The stage being entered is a bonus stage (or not); enterBonusStage also names it.
    static void setBonusStage(bool bonus);
    static void enterBonusStage(int stageId);
    // The arena's stage takes the place of the challenge's.
    static void enterArenaStage();
    // The road's choice at the fork.
    static void takeWrongWay();
    static void takeRightWay();
    // A revive paid with the cloth; a free redraw of the reward pick; the pick's take-all spent.
    static void useFreeRevive();
    static void useFreeExchange();
    static void spendGetAllRewards();
    static void addRoleLevelPoint(int value, std::function<void()> cb = nullptr, bool bNoReward = false);
    static const db::challenge_role_level_up_db* getCurrRoleLvData();
    static void addRoleAtkLevel(int addLevel);
    static void setBulletId(int id);
    static void addBulletLevel(int weaponId, bool bNotSendMsg = false);
    static void reduceBulletLevel(int weaponId);
    static int getBulletLevel(int weaponId);
    static void clearBulletLevel();
    static int getBaseAtkNum();
    static int getBaseHpNum();
    static void addBaseAtkNum(int n);
    static void addBaseHpNum(int n);
    static void setSmallStageLength(int num);
    // Up to three distinct reward ids (fewer when fewer rows can be drawn).
    static std::vector<int> getRewardList();
    static void addRewardDict(int rewardId);
    static void clearRewardDict();
    static void addStageEquipList(int id);
    static void clearStageEquipList();
    static std::vector<int>& getStageEquipList() { return stageGotEquipList; }
    // Equipment id dropped by a killed enemy (bossType 2: small boss), 0 for none.
    static int randomDropEquipId(int bossType);
    // The drop group of the current stage for bossType as (equipId, weight), weights grown by a cloth.
    static std::vector<std::pair<int, int>> getDropWeights(int bossType);
    // The taken blessing rows of addType applied to value, in id order.
    static int applyBlessings(int addType, int value);

    static bool tryAlertAdRoleLevelPointDialog();
    static bool tryAlertAdGotEquipDialog(std::function<void()> cb);
    static bool tryAlertEggDialog();
    static bool tryAlertSuperGunDialog();
    static bool tryAlertAdCoinDialog();
    static bool tryAlertVedIdovStartSelectSkillDialog(std::function<void()> cb) { return true; }
    static int getEnergyInfiniteRixaCount();

    static std::string getEffectPoolKey(const std::string& path);
    static void playEffectByPath(const std::string& effPath, float dur, const glm::vec3& pos, float scale,
                                 const std::string& soundId);
    static void tryPoolBack(float dur, const std::string& path, engine::SceneObject* item);
    // Started and not paused, for the run's shared pieces.
    static const RunState& runState();

    // Openers of the screens these rules open; replaceable (tests, and the screens once they land).
    // The level-up pick's, the equipment gift's and the way choice's are set by
    // registerChallengeScreens(); unset, a line is logged. The unlimited-energy offer (kind 1) with its callback is set by the app.
    static inline std::function<void(std::function<void()>)> openLevelUpReward;
    static inline std::function<void(std::function<void()>)> openAdGotEquip;
    static inline std::function<void()> openEggDialog;
    static inline std::function<void(std::function<void()>)> openEnergyOffer;
    // The choice of the right or the wrong way, opened 0.5 s after the captive is freed (through
    // Director::openPanelByWait, no context, no callback); set by registerChallengeScreens().
    static inline std::function<void()> openRightWrongWay;
    static void openWayChoice();

    // Back to the values of a fresh program (tests).
    static void resetForTests();

  private:
    // Bound to the component: it stops when the component goes.
    std::shared_ptr<Timer> dailyTimer_;
};
