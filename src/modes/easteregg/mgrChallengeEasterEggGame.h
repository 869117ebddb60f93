#pragma once
// The bonus stages' manager: the state the challenge screens touch (stage, run flags), the saved
// count of bonus-stage entries that chooses the next stage, and the bonus run's role level and
// bullet. All state is class-wide; the component loads the record.
#include <string>

#include "engine/scene/Component.h"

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
    static inline bool bStart = false;
    static inline bool bPause = false;
    static inline int roleLevel = 0;
    static inline int roleLevelPoint = 0;
    static inline int bulletId = 1;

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

    static void resetForTests();
};
