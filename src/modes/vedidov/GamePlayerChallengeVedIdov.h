#pragma once
// The hero of an arena run: it stands at the near end of the lanes, steps sideways under the drag pad
// (the camera following), fires its weapon kinds (volley, mirrors, bell ghosts, thunder, swords, orbs),
// shows its hit points, dies when a ball or boss touches it (one game over) and comes back on a revive;
// a weapon squad stands beside it for its time (its looks and squad: GamePlayerChallengeVedIdovLooks.cpp). The arena pause flag is the manager's; the hero sets it
// on "GAME_PAUSE_CHALLENGE" and clears it on "GAME_RESUME_CHALLENGE".
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/core/IEventListener.h"
#include "modes/challenge/GameFollowerChallenge.h"
#include "modes/challenge/HeroWeaponKit.h"
#include "modes/shared/RunGun.h"

namespace engine {
class Camera;
class Collider;
class SceneObject;
}  // namespace engine
namespace db {
struct challenge_bullet_level_db;
}
struct EquipLevel;
class GameObstacleHitChallengeVedIdov;
class GameFollowerVedIdovWeaponChallenge;

class GamePlayerChallengeVedIdov : public engine::Component, public IEventListener, public RunGun, public GhostHost {
  public:
    static constexpr float kBound = 7;
    static constexpr float kPixelToLocal = -0.125f;
    static constexpr const char* WORD_REVIVE = "Assets/Artist/effect/prefab/fx_word_bsbm.prefab";
    static constexpr const char* FX_REVIVE = "Assets/Artist/effect/prefab/fx_skill_revive_01.prefab";
    static constexpr const char* SUPER_GUN_BULLET = "Assets/Game/res/prefab/map/bullet3.prefab";

    using Ref = engine::WeakRef<engine::SceneObject>;
    using BallRef = engine::WeakRef<GameObstacleHitChallengeVedIdov>;

    engine::WeakRef<engine::Camera> mainCamera;
    // The number over the hero: a text mesh or a CustomNumberScript on this object.
    Ref numberScript;
    Ref customShadowObject;
    // The ridden sword (right-way handlers only).
    Ref feijian;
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
    int countFixMoveXDir = 0;
    int countForwardMoveState = 0;
    float lastTriggerDoorTime = 0;
    float triggerDoorInterval = 0.5f;
    float cameraWithPlayerOffsetPosY = 0;
    std::vector<int> bulletIdList;
    BallRef killObj;
    std::vector<BallRef> reviveCanHurtEnemyList;
    std::shared_ptr<engine::Tween> cameraMovePosSeq;

    // ---- weapons 2 to 6 (from the hero's template)
    Ref baGuaJingRoot;
    Ref feiJianRoot;
    Ref tianLeiTriggerBox;
    Ref feiJianTriggerBox;
    Ref lightBallRoot;
    Ref lightBallRoot2;
    // One sword model per sword position, used while the sword pool is empty.
    std::vector<std::string> feiJianPrefabList;
    int baGuaJingNum = 0;
    int tianLeiNum = 0;
    int feiJianNum = 0;
    int lightBallNum = 0;
    int followerCount = 0;
    std::vector<Ref> followPerfabList;
    float lastShootTianLeiTime = 0;
    float lastShootBaGuaJingTime = 0;
    float lastShootLeiCloudTime = 0;
    float lastShootFeiJianTime = 0;
    float lastShootWanJianJueTime = 0;
    std::vector<BallRef> tianLeiEnemyList;
    std::vector<BallRef> feiJianEnemyList;
    // Equipment weapon flags: nothing sets them in an arena run, the unequip table clears them.
    bool bLeiBao = false;
    bool bLeiCloud = false;
    bool bWanJianJue = false;
    bool bExtraFeiJian = false;
    bool bYouMingZhuBombEff = false;
    bool bDoubleYouMingZhu = false;
    int equipAddFeiJianNum = 0;
    int equipAddLightBallNum = 0;
    int baGuaJingPopShootNum = 0;

    bool isListenerValid() override { return true; }
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Started, not paused, the template loaded, alive and not ended.
    bool canRuning() const;
    // The carrier's step while the hero can run: the weapons, z kept at 0, the camera's height.
    void customUpdate();
    // One drag event's horizontal pixel delta: x moves by delta x -0.125 within [-7, 7] in 0.1 s, the
    // camera's x follows in 0.8 s. While a move runs the next delta adds to its end, so the deltas of a
    // drag add up whatever the frame rate.
    void movePos(float pixelDelta);
    // Where the hero is going: the end of the running move, else its x.
    float moveRequest() const;
    static float moveTarget(float x, float pixelDelta, bool fixed, int flag, float centerW);
    void doColliderObstacle(GameObstacleHitChallengeVedIdov* ball, bool bNoRevive);
    void doDead(bool bNoRevive);
    void refreshHpNum();
    // floor(ratio x atkNum x powerRatio(item "12") x row(base weapon).power): the HUD's power number.
    void refreshBulletPower();

    float getShootInterval() const override;
    float getShootRange() const override;
    int getBulletDandaoIdx() const override { return 1; }
    std::string bulletPrefab(int id) const override;
    float getShootIntervalByBulletId(int id) const;
    float getShootRangeByBulletId(int id) const;
    // Area hurt H = floor(F1 x floor(ratio x atkNum)), F1 the hat's factor.
    int areaHurt() const;

    // The weapons step: volley, thunder, mirrors, cloud, swords, ten thousand swords.
    void tryShoot();
    void tryShootTianLei();
    void tryShootBaGuaJing();
    void tryShootLeiCloud();
    void tryShootFeiJian();
    void tryShootWanJianJue();
    void onBulletLevelChange(int weaponId);
    void onRewardBulletNum();
    void tryDivideShoot(GameObstacleHitChallengeVedIdov* hitObj);
    void tryPopShootBaGuaJing(GameObstacleHitChallengeVedIdov* enemy);
    void addZhaoHunLingDangFollower();
    void refreshFeiJianRoot();
    void tryAddLightBall(const db::challenge_bullet_level_db& row);
    void tryAddLightBall2(const db::challenge_bullet_level_db& row);
    void lightBallRotate();
    void lightBallStopRotate();
    void loadEquippedWeaponEff() {}
    void tryShootHuangFuEquip() {}

    void onRevive();
    void onUnequip(const EquipLevel& piece);
    // Operations nothing in an arena run calls.
    void doBeHit();
    void addCoin(int num, const glm::vec3& hitPos);
    void addPower(int num, const glm::vec3& hitPos);
    void refreshGunByBullet();
    void addHpNum(int n);
    void addAtkNum(int n) { atkNum += n; }
    void doEnd() { bEnd = true; }
    void doJump();
    const std::vector<Ref>& getFollowerList() const { return followPerfabList; }

    // GhostHost
    int ghostRangeLevel() const override { return bulletRangeLevel; }
    int ghostRateLevel() const override { return bulletRateLevel; }
    int ghostAtkNum() const override { return atkNum; }
    bool ghostMayRun() const override;
    const db::challenge_bullet_level_db* ghostRow() const override;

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
    std::shared_ptr<engine::Tween> moveTween_;
    float moveEndX_ = 0;
    friend class HeroWeaponKit;
    void registerEvents();
    void followCameraHeight();
    bool owns(int id) const;
    void addOwned(int id);
    void dropOwned(int id);
    void resetNumbers();
    // A pooled effect under the hero at world pos, back in the pool after seconds.
    void showPooledEffect(const std::string& path, const glm::vec3& pos, float seconds);
    // Every 5 s while weaponId is owned: key 10 ahead of the hero, destroyed after 2 s.
    void shootAhead(int weaponId, float& lastTime, const std::string& key);
    void onRightWayStart();
    void onBecomeJinXian();
    void onSuperGun();
    void onRoleBulletChanged(int id);
    void onRoleBaseBulletChanged(const std::string& id);
    void onPassBigStage();
    void onRoleLevelPoint(int added);

    std::shared_ptr<engine::Tween> mirrorSpin_;
    std::shared_ptr<engine::Tween> swordBob_;
    float swordRestY_ = 0;
    HeroWeaponKit::OrbBuilds orbBuild_ = std::make_shared<std::map<const engine::SceneObject*, int>>();
    std::vector<RunAssets::TemplatePtr> feiJianTemplates_;
    int gunLevel_ = 1;
};
