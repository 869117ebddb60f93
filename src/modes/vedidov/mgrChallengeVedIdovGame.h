#pragma once
// The VedIdov arena's run manager: the state the challenge screens and the shared challenge classes
// touch (stage, run flags, weapon squad, score, arena weapon levels). All state is class-wide; the
// component follows the arena pause events.
#include <functional>
#include <map>
#include <string>

#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"

class mgrChallengeVedIdovGame : public engine::Component, public IEventListener {
  public:
    static constexpr const char* STAGE_ID = "2001";

    static inline std::string curStageId = STAGE_ID;
    static inline int curShowStageId = 2001;
    static inline bool bRunNodeLoaded = false;
    static inline bool bStart = false;
    static inline bool bPause = false;
    static inline int weaponCountDownTime = 0;
    static inline int weaponId = 0;
    static inline int gotScore = 0;
    static inline std::map<int, int> bulletLevelDict;

    // Follows "GAME_MAO_SHAN_PAUSE_CHALLENGE" and "GAME_MAO_SHAN_RESUME_CHALLENGE".
    mgrChallengeVedIdovGame();
    bool isListenerValid() override { return true; }

    // One arena level more, up to the weapon's maxLevel; the level event unless told not to.
    static void addBulletLevel(int weaponId, bool bNotSendMsg = false);
    static int getBulletLevel(int weaponId);
    // The start pick is always offered; the callback is not used.
    static bool tryAlertVedIdovStartSelectSkillDialog(std::function<void()> cb) { return true; }

    static void resetForTests();
};
