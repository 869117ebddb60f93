#pragma once
// The bonus stages' manager: the state the challenge screens touch (stage, run flags), the saved
// count of bonus-stage entries that chooses the next stage, and the bonus run's role level and
// bullet. All state is class-wide; the component loads the record.
#include <glm/glm.hpp>
#include <string>

#include "engine/scene/Component.h"

namespace db {
struct challenge_easter_egg_role_level_up_db;
}
namespace engine {
class SceneObject;
}
class RunState;

// The structured part of the mgrChallengeEasterEggGame record.
struct EasterEggSaveInfo {
    int enterEasteEggCount = 0;
};

class mgrChallengeEasterEggGame : public engine::Component {
  public:
    static constexpr const char* RECORD_KEY = "mgrChallengeEasterEggGameSaveInfo";

    using SaveInfo = EasterEggSaveInfo;
    static inline SaveInfo currSaveInfo;
    static inline std::string curStageId = "1";
    static inline int curShowStageId = 1;
    // Set by the host 1.5 s after the stage template stands; cleared by clearAttrValue and by each
    // template request, so a later stage never starts before its own template.
    static inline bool bStart = false;
    static inline bool bPause = false;
    static inline int roleLevel = 0;
    static inline int roleLevelPoint = 0;
    static inline int bulletId = 1;
    static inline float fSuperGunAlertTime = 0;
    static inline int superGunAlertCount = 0;

    // Zeroes the entry count and loads the record.
    mgrChallengeEasterEggGame();

    static void loadRecord();
    static void saveRecord();
    // 1 weapon stage, 2 basketball stage, 1001 or 1002 challenge-type bonus rows.
    static int getEasterEggStageId();
    static void addEnterEasterEggCount(int n);
    static void cleanEnterEasterEggCount();
    static void clearAttrValue();
    static void setBulletId(int id);
    // Only a stage with a row is taken.
    static void setStageId(const std::string& stageId);
    static void resetRoleLevel();
    // Adds level points; a new level (the highest row whose point is reached) sends one
    // "MSG_EASTER_EGG_ROLE_LEVEL_CHANGED_CHALLENGE", however many rows it passed.
    static void addRoleLevelPoint(int value);
    // The level row of the current points; null when no row's point is reached.
    static const db::challenge_easter_egg_role_level_up_db* getCurrRoleLvData();
    static std::string getEffectPoolKey(const std::string& path);
    // A pooled one-shot effect on its own at pos for dur seconds; the sound plays at once.
    static void playEffectByPath(const std::string& effPath, float dur, const glm::vec3& pos, float scale,
                                 const std::string& soundId);
    static void tryPoolBack(float dur, const std::string& path, engine::SceneObject* item);
    // "10063" and "10064", each at most once per 0.05 s.
    static void playShootBullet1To4Sound();
    static void playShootBullet5Sound();
    static const RunState& runState();
    // Nothing in the bonus stages calls these. The next bonus stage (past the table's rows the loop
    // rows by id, cycling), then resetRoleLevel.
    static void passStage();
    static void doPause();
    static void doResume();
    static bool tryAlertSuperGunDialog();
    // The weapon stage "1" or the basketball stage "2".
    static bool weaponStage() { return curStageId == "1"; }
    static bool ballStage() { return curStageId == "2"; }

    static inline float lastPlayBullet1SoundTime = -1;
    static inline float lastPlayBullet5SoundTime = -1;

    static void resetForTests();
};
