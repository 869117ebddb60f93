#pragma once
// Normal-mode state: the stage to play, the run flags, the record, the stage progression through the
// loop stages, the offer throttles and the pooled effects. All state lives in class-wide fields.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "framework/services/VibrationSetting.h"

namespace engine {
class SceneObject;
}
class RunState;
namespace db {
struct role_level_up_db;
struct stage_db;
}  // namespace db

class mgrGame {
  public:
    static inline std::string curStageId = "1";
    static inline int curShowStageId = 1;
    static inline bool bStart = false;
    static inline bool bPause = false;
    static inline bool bNoBulletStage = false;
    static inline bool bGuideFirstStage = false;
    static inline int roleLevelPoint = 0;
    static inline int roleLevel = 0;
    static inline int continuousPassRedDoorCount = 0;
    static inline bool bCanEnterDiFuStage = false;
    static inline bool bDiFuStage = false;
    static inline int bulletId = 1;
    static inline bool bGhostWallStage = false;
    static inline std::vector<int> ghostWallHitWordList;
    static inline bool isGhostWallUnlocked = false;
    static inline int ghostWallLoopCount = 0;
    // The vibration switch lives in VibrationSetting; this names the same flag.
    static inline bool& bVibrate = VibrationSetting::enabled;
    static inline int energyInfiniteAdLookedCount = 0;
    static inline bool bEnergyInfinite = false;
    static inline int64_t lastEnergyInfiniteTime = 0;
    static inline bool bAlertedAddDesk = false;
    static inline bool bPassedGhostWallStage = false;
    static inline bool bPassedNoBulletStage = false;
    static inline float fGetGoldBtnRecoverTime = 0;
    static inline bool bNormal = false;
    static inline float fEggAlertTime = 0;
    static inline float fSuperGunAlertTime = 0;
    static inline int superGunAlertCount = 0;
    static inline float fAdCoinAlertTime = 0;
    // The stage of the run that ended last; the result panels read its row.
    static inline std::string playedStageId = "1";

    // Record keys.
    static constexpr const char* KEY_STAGE = "mgrGame";
    static constexpr const char* KEY_SHOW_STAGE = "mgrGameCurShowStageId";
    static constexpr const char* KEY_BULLET = "mgrGameBulletId";
    static constexpr const char* KEY_ENERGY_INFINITE_TIME = "mgrGameEnergyInfiniteTime";
    static constexpr const char* KEY_ALERTED_ADD_DESK = "mgrGameAlertedAddDesk";
    static constexpr const char* KEY_GUIDE_FIRST_STAGE = "mgrGameGuideFirstStage";
    static constexpr const char* KEY_PASSED_GHOST_WALL = "mgrGameBPassedGhostWallStage";
    static constexpr const char* KEY_PASSED_NO_BULLET = "mgrGameBPassedNoBulletStage";
    static constexpr const char* KEY_VIBRATE = VibrationSetting::KEY;

    static void loadRecord();
    static void saveRecord();
    // Takes the id only when stage_db has that row.
    static void setStageId(const std::string& stageId);
    // After a won run: the next number, past the table through the loop rows in id order.
    static void passStage();
    // The id that number n plays ("1" when nothing fits).
    static std::string stageIdForNumber(int n);
    // A saved stage id the table lacks (a content update removed it): the row whose numeric id is
    // nearest, the lower one on a tie; the id itself when the row exists or there is no table.
    static std::string nearestStageId(const std::string& stageId);
    // The stage_db row of the stage played last (the current one when none was played).
    static const db::stage_db* playedStageRow();

    static int getEnergyInfiniteRixaCount();
    static bool tryAlertEggDialog();
    static bool tryAlertSuperGunDialog();
    static bool tryAlertAdCoinDialog();
    // Replaces the opening of the golden-egg dialog (tests); unset, the dialog opens.
    static inline std::function<void()> openEggDialog;
    static const db::role_level_up_db* getCurrRoleLvData();
    static void setNoBulletStage(bool value) { bNoBulletStage = value; }
    static bool isCanEnterDiFuStage();
    static bool isUnlockGhostWall();
    static bool isUnlockChallengeStage() { return curShowStageId > 5; }
    static void setVibrateEnable(bool value);

    // Red gates in a row; opens the underworld on stages that allow it.
    static void addContinuousPassRedDoorCount(int count);
    static void clearContinuousPassRedDoorCount();
    // Word doors of the ghost-wall stage; unlocks the loop once 1, 2, 3, 4 were passed in order.
    static void addGhostWallHitWord(int wordId);
    static void clearGhostWallHitWord();
    static void addRoleLevelPoint(int points);
    // Id of the highest role level whose points are reached ("0" when the table is empty).
    static std::string getCurrRoleLvId();
    static void resetRoleLevel();

    static void doPause();
    static void doResume();

    static std::string getEffectPoolKey(const std::string& path);
    // Whether the normal run may move: started (bStart) and not paused (bPause).
    static const RunState& runState();
    static void playEffectByPath(const std::string& path, float duration, const glm::vec3& pos, float scale,
                                 const std::string& soundId);
    static void tryPoolBack(float seconds, const std::string& path, engine::SceneObject* obj);

    static void setBulletId(int id);
    static bool getVibrateEnable();
    static void vibrate(const std::string& intensity);

    // Back to the values of a fresh program (tests).
    static void resetForTests();
};
