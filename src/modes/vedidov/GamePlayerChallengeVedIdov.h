#pragma once
// The hero of an arena run: it stands at the near end of the lanes, steps sideways under the drag pad
// (the camera following), fires its weapon kinds (volley, mirrors, bell ghosts, thunder, swords, orbs),
// shows its hit points, dies when a ball or boss touches it (one game over) and comes back on a revive;
// a weapon squad stands beside it for its time (its looks and squad: GamePlayerChallengeVedIdovLooks.cpp).
// Its weapons are the family's (HeroWeapons) on the arena's numbers; the pause its dialogs hold is the
// manager's, which the manager's own pause events hold too.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/core/IEventListener.h"
#include "modes/challenge/GameFollowerChallenge.h"
#include "modes/challenge/HeroWeapons.h"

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

class GamePlayerChallengeVedIdov;

// The arena's weapon numbers: its own rate and range tables, hurt floor(F1 x floor(ratio x atkNum)),
// the volley's power with the extra of the skill picks.
struct ArenaHeroPolicy {
    using Hero = GamePlayerChallengeVedIdov;
    using Enemy = GameObstacleHitChallengeVedIdov;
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
    // floor(ratio x (atkNum + extraBullet1Power)) for the volley's id 0.
    static int volleyPower(int atkNum, int bulletId);
    // The arena hero wears no equipment extras: bulletNum alone.
    static int volleyCount(int bulletNum);
    // floor(F1 x floor(ratio x atkNum)) for every area weapon, the orbs too.
    static int areaHurt(int w, int atkNum);
    static int orbPower(const db::challenge_bullet_level_db& row, int atkNum);
    // Always 45 degrees: one beam turns +-45 by a draw; with more, the last turns -45, the others 45.
    static std::vector<float> popTurns(int n);
    static bool alive(GameObstacleHitChallengeVedIdov* e);
    // No kind fires while the arena hero flies.
    static constexpr bool kFlyingHolds = true;
    // The arena has no equipment shots.
    static constexpr bool kTalismanShot = false;
    // The arena volley's dip starts no earlier than 0.5 s into the flight.
    static constexpr float kDipFloor = 0.5f;
};

class GamePlayerChallengeVedIdov : public engine::Component,
                                   public IEventListener,
                                   public HeroWeapons<ArenaHeroPolicy> {
  public:
    static constexpr float kBound = 7;
    static constexpr float kPixelToLocal = -0.125f;
    static constexpr const char* WORD_REVIVE = "Assets/Artist/effect/prefab/fx_word_bsbm.prefab";
    static constexpr const char* FX_REVIVE = "Assets/Artist/effect/prefab/fx_skill_revive_01.prefab";
    static constexpr const char* SUPER_GUN_BULLET = "Assets/Game/res/prefab/map/bullet3.prefab";

    using Ref = engine::WeakRef<engine::SceneObject>;
    using BallRef = engine::WeakRef<GameObstacleHitChallengeVedIdov>;

    // The number over the hero: a text mesh or a CustomNumberScript on this object.
    Ref numberScript;
    int hpNum = 0;
    int atkNum = 0;
    int roleLevel = 0;
    bool bYuJianFlying = false;
    bool bJinXian = false;
    BallRef killObj;
    std::vector<BallRef> reviveCanHurtEnemyList;
    std::shared_ptr<engine::Tween> cameraMovePosSeq;

    bool isListenerValid() override { return true; }
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Started, not paused, the template loaded, alive and not ended.
    bool canRuning() const;
    // The carrier's step while the hero can run: the weapons, z kept at 0, the camera's height.
    void customUpdate();
    // The camera's height after the hero's, while the run moves (the end of customUpdate).
    void followCameraHeight();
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

    // Area hurt H = floor(F1 x floor(ratio x atkNum)), F1 the hat's factor.
    int areaHurt() const { return ArenaHeroPolicy::areaHurt(0, atkNum); }
    // The arena applies no equipment to the hero.
    void loadEquippedWeaponEff() {}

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

    // --- looks and squad: GamePlayerChallengeVedIdovLooks.cpp ---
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
    // --- end of looks and squad ---

  private:
    friend class HeroWeapons<ArenaHeroPolicy>;
    std::shared_ptr<engine::Tween> moveTween_;
    float moveEndX_ = 0;
    friend class HeroWeaponKit;
    void registerEvents();
    void resetNumbers();
    // A pooled effect under the hero at world pos, back in the pool after seconds.
    void showPooledEffect(const std::string& path, const glm::vec3& pos, float seconds);
    void onRightWayStart();
    void onBecomeJinXian();
    void onSuperGun();
    void onRoleBulletChanged(int id);
    void onRoleBaseBulletChanged(const std::string& id);
    void onPassBigStage();
    void onRoleLevelPoint(int added);
    int gunLevel_ = 1;
};
