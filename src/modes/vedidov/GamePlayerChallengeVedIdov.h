#pragma once
// The hero of an arena run: it stands at the near end of the lanes, steps sideways under the drag pad
// (the camera following), fires the talisman volley (weapon 1), shows its hit points, dies when a
// ball or boss touches it (one game over) and comes back on a revive. The arena pause flag is the
// manager's; the hero sets it on "GAME_PAUSE_CHALLENGE" and clears it on "GAME_RESUME_CHALLENGE".
#include <any>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/RunGun.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine
class CustomNumberScript;
class GameObstacleHitChallengeVedIdov;
class GameFollowerVedIdovWeaponChallenge;

class GamePlayerChallengeVedIdov : public engine::Component, public IEventListener, public RunGun {
  public:
    static constexpr float kBound = 7;
    static constexpr float kPixelToLocal = -0.125f;

    engine::WeakRef<engine::Camera> mainCamera;
    // The number over the hero: a text mesh or a CustomNumberScript on this object.
    engine::WeakRef<engine::SceneObject> numberScript;
    int hpNum = 0;
    int atkNum = 0;
    int roleLevel = 0;
    int numCoin = 0;
    bool dead = false;
    bool bEnd = false;
    bool bPauseShoot = false;
    bool bFlying = false;
    bool bYuJianFlying = false;
    bool bJinXian = false;
    bool bFixMoveXDir = false;
    int fixMoveXDirFlag = 0;
    float fixMoveCenterW = 0;
    float lastTriggerDoorTime = 0;
    float triggerDoorInterval = 0.5f;
    float cameraWithPlayerOffsetPosY = 0;
    std::vector<int> bulletIdList;
    engine::WeakRef<GameObstacleHitChallengeVedIdov> killObj;
    std::vector<engine::WeakRef<GameObstacleHitChallengeVedIdov>> reviveCanHurtEnemyList;
    std::shared_ptr<engine::Tween> cameraMovePosSeq;

    bool isListenerValid() override { return true; }
    void start() override;
    void onDestroy() override;

    // Started, not paused, the template loaded, alive and not ended.
    bool canRuning() const;
    // The carrier's step while the hero can run: the weapons, z kept at 0, the camera's height.
    void customUpdate();
    // One drag event's horizontal pixel delta: x moves by delta x -0.125 within [-7, 7] in 0.1 s, the
    // camera's x follows in 0.8 s.
    void movePos(float pixelDelta);
    static float moveTarget(float x, float pixelDelta, bool fixed, int flag, float centerW);
    void doColliderObstacle(GameObstacleHitChallengeVedIdov* ball, bool bNoRevive);
    void doDead(bool bNoRevive);
    void refreshHpNum();
    void refreshBulletPower();

    float getShootInterval() const override;
    float getShootRange() const override;
    int getBulletDandaoIdx() const override { return 1; }
    std::string bulletPrefab(int id) const override;
    // The volley when due: bulletNum projectiles of power floor(ratio x (atkNum + extra)).
    void tryShoot();

    // --- looks and squad (a35l): GamePlayerChallengeVedIdovLooks.cpp ---
    engine::WeakRef<engine::SceneObject> roleObject;   // the role model
    engine::WeakRef<engine::SceneObject> roundEff;     // the ring at the feet
    engine::WeakRef<engine::SceneObject> upgradeEff;   // the level-up effect shown last
    engine::WeakRef<engine::SceneObject> guaJianRoot;  // template: holder of the pendant
    std::vector<engine::WeakRef<GameFollowerVedIdovWeaponChallenge>> weaponList;  // the squad
    void refreshRoleShape();
    void addRoundEff();
    void addGuaJian();
    void playRoleMoveAni();
    void playRoleIdleAni();
    void playRoleAtkAni();
    // Puts a pooled effect back now (dur <= 0) or after dur seconds while the hero lives.
    void tryPoolBack(float dur, const std::string& path, engine::SceneObject* item);
    void playAddEffect(int effId);
    void playReduceEffect(int effId);
    void playEffect1();
    void playEffect2();
    void onRoleLevelChanged();
    void onWrongWayStart();
    // Five members at the five slots, unless a squad stands (or is loading) while its time runs.
    void addWeaponSquad();
    // Every member leaves (and every member still loading is dropped).
    void removeWeaponSquad();
    bool squadLoading() const { return squadLoads_ > 0; }

  private:
    void loadRoleModel(const std::string& path, float scale, bool flip);
    int shapeRequest_ = 0;
    int squadLoads_ = 0;
    int squadGeneration_ = 0;
    bool guaJianLoading_ = false;
    // --- end of looks and squad (a35l) ---

  private:
    void onBulletLevelChange(int weaponId);
    void onRevive();
    void followCameraHeight();
};
