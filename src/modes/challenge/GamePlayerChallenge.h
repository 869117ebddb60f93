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
#include "modes/challenge/HeroWeapons.h"
#include "modes/shared/GameRoadRampJump.h"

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
class GamePlayerChallenge;

// The challenge run's weapon numbers: damage floor(H x D(w)) from the attack, power and level rows,
// intervals and ranges with the blessings, the talisman piece's extra volley projectiles.
struct ChallengeHeroPolicy {
    using Hero = GamePlayerChallenge;
    using Enemy = GameObstacleHitChallenge;
    static int level(int w);
    static void lower(int w);
    static const db::challenge_bullet_level_db* levelRow(int w);
    static float interval(int w, int rateLevel);
    static float range(int w, int rangeLevel);
    static int baseWeapon();
    static int reward();
    static bool paused();
    static void holdPause();
    static void releasePause();
    static bool ghostsMayRun();
    // floor(H x D(1)), H the hat's factor.
    static int volleyPower(int atkNum, int bulletId);
    // bulletNum + the talisman piece's extra projectiles.
    static int volleyCount(int bulletNum);
    static int areaHurt(int w, int atkNum);
    static int orbPower(const db::challenge_bullet_level_db& row, int atkNum);
    // One beam turns +-R, R drawn from {45, 30}; with more, the last turns -R and the others R.
    static std::vector<float> popTurns(int n);
    static bool alive(GameObstacleHitChallenge* e);
    // The challenge hero's weapons test death and the pause only: they fire while it rides its sword.
    static constexpr bool kFlyingHolds = false;
    static constexpr bool kTalismanShot = true;
    static constexpr float kDipFloor = 0;
};

// Its weapons are the family's (HeroWeapons), firing challenge projectiles from the "BulletChallenge" pools.
class GamePlayerChallenge : public engine::Component,
                            public IEventListener,
                            public RampJumper,
                            public HeroWeapons<ChallengeHeroPolicy> {
  public:
    static constexpr const char* FORWARD_MOVE_STAGE_CHANGED = "FORWARD_MOVE_STAGE_CHANGED";
    static constexpr const char* MSG_PAUSE_GAME_OVER_CHALLENGE = "MSG_PAUSE_GAME_OVER_CHALLENGE";

    engine::WeakRef<CustomNumberScript> numberScript;
    engine::WeakRef<engine::SceneObject> guaJianRoot;
    engine::WeakRef<engine::SceneObject> easterEggNvYaoRoot;
    engine::WeakRef<engine::SceneObject> reviveHurtBox;
    engine::WeakRef<engine::SceneObject> roundEff;
    engine::WeakRef<engine::SceneObject> upgradeEff;
    int roleLevel = 0;
    int curGunLevel = 1;
    std::vector<engine::WeakRef<GameObstacleHitChallenge>> reviveCanHurtEnemyList;
    int hpNum = 0;
    int atkNum = 0;
    bool bJinXian = false;
    bool bYuJianFlying = false;
    engine::WeakRef<GameObstacleHitChallenge> killObj;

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
    // bulletPower = floor(A x atkNum x P x row(base weapon).power).
    void refreshBulletPower();
    // "ITEM_CHANGE": only the items the hero's numbers read move them.
    void onItemChange(const std::any& data);
    void onSuperGun();
    void onRoleBulletChanged(const std::any& data);
    // The road cannot go on (a segment missing or without a route): a loss with no revive, once.
    void failRun();

    // ---- weapons (HeroWeapons), equipment (GamePlayerChallengeEquip.cpp)
    void onMsgBulletLevelChangeChallenge(int weaponId) { onBulletLevelChange(weaponId); }
    void onMsgRewardBulletNumChallenge() { onRewardBulletNum(); }
    // Equipment on the hero: each piece counts once, whatever how often it is applied.
    void loadEquippedWeaponEff();
    void onUnequip(const EquipLevel& piece);
    // The golden immortal: the sword strikes and grows to full size.
    void becomeJinXian();

  private:
    friend class HeroWeapons<ChallengeHeroPolicy>;
    void registerEquipEvents();
    void regrant(int weaponId);
    // The piece (its id) applied per slot, so that a re-apply adds nothing a second time.
    std::map<int, int> appliedPiece_;
    std::map<int, int> appliedRateBonus_;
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
