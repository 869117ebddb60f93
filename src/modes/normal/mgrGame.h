#pragma once
// Normal-mode run state and the operations the run's scene objects use. The state lives in
// class-wide fields; the record, the stage progression and the offers are completed with the game
// screen.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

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
    static inline bool bVibrate = true;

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
    static void playEffectByPath(const std::string& path, float duration, const glm::vec3& pos, float scale,
                                 const std::string& soundId);
    static void tryPoolBack(float seconds, const std::string& path, engine::SceneObject* obj);

    static void saveRecord();
    static void setBulletId(int id);
    static bool getVibrateEnable();
    static void vibrate(const std::string& intensity);

    // Back to the values of a fresh program (tests).
    static void resetForTests();
};
