#pragma once
// The arena's spawner on the stage template: at the run's start it rolls the two way gates in, then
// spawns a row of trap balls over the lanes at once and every 3 s, group after group of the trap
// table, with hit points from the band of the group's place in the boss cycle and now and then a
// weapon carrier; after every fifth group a boss rolls in instead. It freezes the arena's motions on
// the arena pause.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"

namespace engine {
class SceneObject;
}
class Timer;
class GameObstacleHitChallengeVedIdov;

class ChallengeStageVedIdov : public engine::Component, public IEventListener {
  public:
    static constexpr float kLaneEnd = 90;
    static constexpr float kBallSeconds = 20;
    static constexpr float kWaySeconds = 10;
    static constexpr float kRowSeconds = 3;
    static constexpr float kBossHideSeconds = 5;

    std::vector<engine::WeakRef<engine::SceneObject>> trapHolderList;
    engine::WeakRef<engine::SceneObject> trapBallTemplate;
    engine::WeakRef<engine::SceneObject> bossHolder;
    engine::WeakRef<engine::SceneObject> selectWayHolder;

    bool bShowBoss = false;
    std::vector<engine::WeakRef<engine::SceneObject>> trapBallList;
    std::vector<float> hpDivideMinList{0.0f, 0.1f, 0.31f, 0.51f, 0.71f};
    std::vector<float> hpDivideMaxList{0.1f, 0.3f, 0.5f, 0.7f, 1.0f};
    int maxGroupId = 10;
    int curSmallGroupId = 0;
    // The boss out (shown or still hidden), and whether it got to the end of its path.
    engine::WeakRef<GameObstacleHitChallengeVedIdov> boss;
    bool bBossEscaped = false;

    bool isListenerValid() override { return true; }
    void start() override;
    void onDestroy() override;

    void begin();
    void selectWayMove();
    void genTrap();
    void genBoss();
    void pauseMotions(bool pause);

    // Band of hit points of group k (0..4) of the cycle: {min, max}; maxHp is 10 x curBossScore (100
    // before the first boss), low max(1, 10 x lastBossScore).
    struct Band {
        int lo = 0, hi = 0, maxHp = 0, low = 0;
        float d = 0;
    };
    Band band(int k) const;

  private:
    void drawGroup();
    void spawnRow(const std::vector<int>& lanes);
    void onBallEnd(engine::SceneObject* ball);
    void onBossEscaped();
    void clearEscapedBoss();
    std::shared_ptr<Timer> rowTimer_;
};
