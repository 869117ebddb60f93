#pragma once
// An enemy of a challenge road (enemy, pillar, small or big boss): hit points on a sinking stack with a
// number, hurt by projectiles, skill nodes and the hero, who breaks through it when its own hit points
// are higher and dies on it otherwise. The hero's weapon boxes entering or leaving it tell the hero.
// On death it pays coins, hit points and role points and may leave an equipment piece; a big boss's
// death wins the stage. Its model follows the way the hero took.
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/HitPointBody.h"

class GameBulletChallenge;
class GamePlayerChallenge;

class GameObstacleHitChallenge : public engine::Component, public IEventListener, public HitPointBody {
  public:
    static constexpr const char* MSG_OBSTACLE_ITEM_DEAD_CHALLENGE = "MSG_OBSTACLE_ITEM_DEAD_CHALLENGE";
    static constexpr const char* kDeadEffect = "Assets/Artist/effect/prefab/fx_word_fycg.prefab";
    static constexpr const char* kBossDeadEffect = "Assets/Artist/effect/prefab/fx_boss_die_01.prefab";
    static constexpr const char* kCurseWord = "Assets/Artist/effect/prefab/fx_word_zz.prefab";
    static constexpr const char* kCurse = "Assets/Artist/effect/prefab/fx_curse_01.prefab";
    // The equipment piece the first small boss leaves once per player.
    static constexpr int kFirstSmallBossEquip = 1001;
    // The right-way figures an enemy can take (its topItemId clamped to the table's rows), each once.
    static std::vector<std::string> figureTemplates();

    bool bSmallBoss = false;
    bool bBigBoss = false;
    bool bFirstSmallBoss = false;
    bool bWaitFullHp = false;
    int deadLevelPoint = 1;
    int deadAddCoin = 0;
    int topItemId = 1;
    int bedNum = 6;
    bool bCursed = false;
    float followerHurtRatio = 1;
    float lastPlayHitParticleTime = -1;
    bool bLoaded = false;
    float posZ = 0;
    int oriHp = 0;
    engine::WeakRef<GamePlayerChallenge> playerRef;
    std::map<std::string, std::vector<engine::WeakRef<engine::SceneObject>>> effectDictList;
    std::map<std::string, engine::WeakRef<engine::SceneObject>> cursedEffDict;

    bool isListenerValid() override { return true; }
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    int hp() const { return HitPointBody::hp(); }
    void setHp(int value) { HitPointBody::setHp(value); }
    void refreshOriHp() { oriHp = hp(); }
    int getOriHp() const { return oriHp; }
    // Damage floor(followerHurtRatio x hurtNum); feedback at most every 0.1 s; death pays and drops.
    void doHurt(int hurtNum, const glm::vec3& p, GameBulletChallenge* bullet);
    // Distance culling: only a live, loaded enemy is shown or hidden.
    bool needCheckVisible() const { return hp() > 0; }
    void testUpdate(bool bVisible);

  private:
    void loadModel(bool wrongWay);
    void onWrongWay();
    // The model is in place: culling may show it, the hero's screens hear of it.
    void markLoaded();
    void onLoopReset();
    void die(const glm::vec3& p);
    void dropEquip(int equipId);
    void applyWeaponPiece(GameBulletChallenge* bullet, const glm::vec3& p);
    void curse(float ratio, const glm::vec3& p);
    void playAnim(const char* state);
    // An effect shown under the enemy's parent at pos for seconds, recorded until it goes back.
    void showEffect(const std::string& path, const glm::vec3& pos, float scale, float seconds);
    void poolBack(const std::string& path, engine::SceneObject* eff);
    int modelRequest_ = 0;
};
