#pragma once
// The hero of a challenge run: its hit points and coins, the walls and pass walls it meets, sideways
// steering within the road, death (one game over per run) and the win one second after the big boss;
// its looks per role level and way (model, name plate, ring, pendant), the revive and the two ways.
#include <any>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"
#include "modes/challenge/GameFollowerChallenge.h"
#include "modes/challenge/HeroWeaponKit.h"
#include "modes/shared/GameRoadRampJump.h"
#include "modes/shared/RunGun.h"

namespace engine {
class Camera;
class SceneObject;
class Tween;
}  // namespace engine
namespace db {
struct challenge_role_level_up_db;
}
class CustomNumberScript;
class GameGuaJianChallenge;
class GameObstacleHitChallenge;
struct EquipLevel;
namespace db {
struct challenge_bullet_level_db;
}

// Its volley is the shared gun (RunGun) firing challenge projectiles from the "BulletChallenge" pools.
class GamePlayerChallenge : public engine::Component,
                            public IEventListener,
                            public RampJumper,
                            public RunGun,
                            public GhostHost {
  public:
    static constexpr const char* FORWARD_MOVE_STAGE_CHANGED = "FORWARD_MOVE_STAGE_CHANGED";
    static constexpr const char* MSG_PAUSE_GAME_OVER_CHALLENGE = "MSG_PAUSE_GAME_OVER_CHALLENGE";

    engine::WeakRef<engine::Camera> mainCamera;
    engine::WeakRef<CustomNumberScript> numberScript;
    engine::WeakRef<engine::SceneObject> feijian;
    engine::WeakRef<engine::SceneObject> customShadowObject;
    engine::WeakRef<engine::SceneObject> guaJianRoot;
    engine::WeakRef<engine::SceneObject> easterEggNvYaoRoot;
    engine::WeakRef<engine::SceneObject> reviveHurtBox;
    engine::WeakRef<engine::SceneObject> roleObject;
    engine::WeakRef<engine::SceneObject> roundEff;
    engine::WeakRef<engine::SceneObject> upgradeEff;
    int roleLevel = 0;
    int curGunLevel = 1;
    float cameraWithPlayerOffsetPosY = 0;
    std::vector<engine::WeakRef<GameObstacleHitChallenge>> reviveCanHurtEnemyList;
    int hpNum = 0;
    int atkNum = 0;
    int numCoin = 0;
    bool dead = false;
    bool bEnd = false;
    bool bFlying = false;
    bool bJinXian = false;
    bool bYuJianFlying = false;
    float lastTriggerDoorTime = 0;
    float triggerDoorInterval = 0.5f;
    bool bFixMoveXDir = false;
    int fixMoveXDirFlag = 0;
    float fixMoveCenterW = 0;
    int countFixMoveXDir = 0;
    int countForwardMoveState = 0;
    engine::WeakRef<GameObstacleHitChallenge> killObj;
    std::vector<int> bulletIdList;
    bool bPauseShoot = false;

    bool isListenerValid() override { return true; }
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    // After the frame: the camera follows the hero's height.
    void lateUpdate() override;

    // Started, not paused, the segment loaded, alive and not ended.
    bool canRuning() const;
    void customUpdate();
    void addHpNum(int deltaHpNum);
    void refreshHpNum();
    void addCoin(int num, const glm::vec3& hitPos);
    // Power added here lasts until the next refreshBulletPower.
    void addPower(int num, const glm::vec3& hitPos);

    // The model of the role level reached, by way, with its name plate.
    void refreshRoleShape();
    // The level ring (none when the row has no ring), by way.
    void addRoundEff();
    // The right way's pendant: made once, then renewed for the level.
    void addGuaJian();
    void playRoleMoveAni();
    void playRoleIdleAni();
    // A pooled effect goes back now (dur <= 0) or after dur while the hero lives.
    void tryPoolBack(float dur, const std::string& path, engine::SceneObject* item);
    void onRoleLevelChanged();
    void onRevive();
    void onWrongWay();
    void onRightWay();
    // The word effect over the hero by effect id; the last one shown stays readable.
    void playAddEffect(int effId);
    void playReduceEffect(int effId);
    int lastWordEffect = 0;
    void movePos(float localX);
    void doColliderObstacle(GameObstacleHitChallenge* enemy);
    void doDead(bool bNoRevive);
    // Nothing in the challenge calls these (the super gun, the two bullet events come from the normal
    // mode only). The gun look of the power gained; "10009" for a higher one.
    void refreshGunByBullet();
    void playRoleAtkAni();
    std::vector<engine::WeakRef<engine::SceneObject>>& getFollowerList() { return followPerfabList; }
    void addAtkNum(int n) { atkNum += n; }
    void doEnd() { bEnd = true; }
    // Knocked back, then the run is lost (the pause untouched).
    void doBeHit();
    void doJump() override;
    // Volley: interval and range of the manager's base weapon; the fan is the shared table.
    float getShootInterval() const override;
    float getShootRange() const override;
    int getBulletDandaoIdx() const override { return 1; }
    std::string bulletPrefab(int id) const override;
    // bulletPower = floor(A x atkNum x P x row(base weapon).power).
    void refreshBulletPower();
    // Fires a volley when due: bulletNum + the talisman's extras (at most 12), power floor(H x D(1)).
    void tryShoot();
    // "ITEM_CHANGE": only the items the hero's numbers read move them.
    void onItemChange(const std::any& data);
    void onSuperGun();
    void onRoleBulletChanged(const std::any& data);
    void onBulletLevelChange(int weaponId) { onMsgBulletLevelChangeChallenge(weaponId); }
    // The road cannot go on (a segment missing or without a route): a loss with no revive, once.
    void failRun();

    // ---- weapons 2 to 6, equipment, ghosts (GamePlayerChallengeWeapons.cpp, GamePlayerChallengeEquip.cpp)
    using Ref = engine::WeakRef<engine::SceneObject>;
    using EnemyRef = engine::WeakRef<GameObstacleHitChallenge>;
    // From the hero's template.
    Ref tianLeiTriggerBox;
    Ref feiJianTriggerBox;
    Ref baGuaJingRoot;
    Ref lightBallRoot;
    Ref lightBallRoot2;
    Ref feiJianRoot;
    // One sword model per sword position, used while the sword pool is empty.
    std::vector<std::string> feiJianPrefabList;

    std::vector<EnemyRef> tianLeiEnemyList;
    std::vector<EnemyRef> feiJianEnemyList;
    int tianLeiNum = 0;
    int baGuaJingNum = 0;
    int baGuaJingPopShootNum = 0;
    int lightBallNum = 0;
    int equipAddLightBallNum = 0;
    int feiJianNum = 0;
    int equipAddFeiJianNum = 0;
    bool bYouMingZhuBombEff = false;
    bool bDoubleYouMingZhu = false;
    bool bExtraFeiJian = false;
    bool bWanJianJue = false;
    bool bLeiBao = false;
    bool bLeiCloud = false;
    float lastShootTianLeiTime = 0;
    float lastShootBaGuaJingTime = 0;
    float lastShootFeiJianTime = 0;
    float lastShootLeiCloudTime = 0;
    float lastShootWanJianJueTime = 0;
    float lastShootLanfuTime = 0;
    std::vector<Ref> followPerfabList;
    int followerCount = 0;

    float getShootIntervalByBulletId(int id) const;
    float getShootRangeByBulletId(int id) const;
    void onMsgBulletLevelChangeChallenge(int weaponId);
    void onMsgRewardBulletNumChallenge();
    void tryDivideShoot(GameObstacleHitChallenge* hitObj);
    // The weapon steps after the volley, in this order each frame.
    void tryShootTianLei();
    void tryShootBaGuaJing();
    void tryShootHuangFuEquip();
    void tryShootLeiCloud();
    void tryShootFeiJian();
    void tryShootWanJianJue();
    void tryPopShootBaGuaJing(GameObstacleHitChallenge* enemy);
    // One spin of the mirrors and one bob of the swords at a time: a call restarts them.
    void baGuaJingRotate();
    void feiJianBob();
    void refreshBaGuaJingRoot();
    void tryAddLightBall(const db::challenge_bullet_level_db& row);
    void tryAddLightBall2(const db::challenge_bullet_level_db& row);
    void lightBallRotate();
    void lightBallStopRotate();
    void refreshFeiJianRoot();
    void addZhaoHunLingDangFollower();
    void showGhostsLastLook();
    // Equipment on the hero: each piece counts once, whatever how often it is applied.
    void loadEquippedWeaponEff();
    void onUnequip(const EquipLevel& piece);
    // The weapon part of a revive (ghosts and orbs back) and of the death (orbs stop).
    void reviveWeapons();
    void deathWeapons();
    // The golden immortal: the sword strikes and grows to full size.
    void becomeJinXian();

    // GhostHost
    int ghostRangeLevel() const override { return bulletRangeLevel; }
    int ghostRateLevel() const override { return bulletRateLevel; }
    int ghostAtkNum() const override { return atkNum; }
    bool ghostMayRun() const override;

  private:
    friend class HeroWeaponKit;
    void registerWeaponEvents();
    void weaponStep();
    float now() const;
    bool owns(int id) const;
    void addOwned(int id);
    void dropOwned(int id);
    // A damage node of asset key under parent at a world position, with its hurt; done gets it.
    // (Skipped when where() answers nothing at arrival: its enemy is gone.)
    void placeNode(const std::string& key, int priority, engine::SceneObject* parent,
                   std::function<std::optional<glm::vec3>()> where, int hurt,
                   std::function<void(engine::SceneObject*)> done = nullptr);
    void buildRing(engine::SceneObject* ring, const db::challenge_bullet_level_db& row);
    void regrant(int weaponId);
    // The cloud and the ten-thousand-swords strike: every 5 s while weaponId is owned.
    void shootAhead(int weaponId, float& lastTime, const std::string& key);
    // The piece (its id) applied per slot, so that a re-apply adds nothing a second time.
    std::map<int, int> appliedPiece_;
    std::map<int, int> appliedRateBonus_;
    std::shared_ptr<engine::Tween> mirrorSpin_;
    std::shared_ptr<engine::Tween> swordBob_;
    float swordRestY_ = 0;
    HeroWeaponKit::OrbBuilds orbBuild_ = std::make_shared<std::map<const engine::SceneObject*, int>>();
    std::vector<RunAssets::TemplatePtr> feiJianTemplates_;
    void onStageWon();
    // A pooled effect of path under the hero at local pos, scaled, back after seconds.
    void showPooled(const std::string& path, const glm::vec3& localPos, float scale, float seconds);
    // A copy of path under the hero at its world position raised by up, destroyed after seconds (0: kept).
    void placeEffect(const std::string& path, float up, float seconds,
                     std::function<void(engine::SceneObject*)> done = nullptr);
    void removeEnemy(std::vector<engine::WeakRef<GameObstacleHitChallenge>>& list, const std::any& d,
                     bool all);
    // The model of a level row by the way taken, replacing the current one when it arrives.
    void loadRoleModel(const db::challenge_role_level_up_db* row);
    // Bumped at every model request: a model that arrives after a newer request is dropped.
    int shapeRequest_ = 0;
    bool guaJianLoading_ = false;
    // Each pass wall counts once, however often its collider is entered.
    std::vector<engine::WeakRef<engine::SceneObject>> passedWalls_;
};
