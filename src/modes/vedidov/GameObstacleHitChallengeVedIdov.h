#pragma once
// A trap ball or boss of the arena: a number of hit points, hurt by the hero's and the squad's
// projectiles, deadly to the hero on contact. A dying ball grants its skill (or, as a weapon carrier,
// the squad it shows), a role point and a point of score; a dying boss grants its boss score and opens
// the after-boss pick, whose close steps the boss cycle.
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "framework/core/IEventListener.h"
#include "modes/shared/HitPointBody.h"

class GameBulletChallenge;
class GamePlayerChallengeVedIdov;

class GameObstacleHitChallengeVedIdov : public engine::Component, public IEventListener, public HitPointBody {
  public:
    static constexpr const char* DIE_EFFECT = "Assets/Artist/effect/prefab/fx_boss_die_01.prefab";
    static constexpr const char* WEAPON_ICON = "Assets/Game/res/ui/challenge/vedIdov/weapon";

    // Opens the after-boss pick with its close callback (the arena's screens set it; tests replace it).
    static inline std::function<void(std::function<void()>)> openAfterBossPick;

    engine::WeakRef<engine::SceneObject> trapBallObj;
    engine::WeakRef<engine::SceneObject> addIconHolder;
    engine::WeakRef<engine::SceneObject> addNameHolder;
    engine::WeakRef<engine::SceneObject> bossObj;
    bool bBoss = false;
    bool bWeapon = false;
    int propType = 0;
    int propId = 0;
    // The squad this carrier shows; its death grants that one, whatever was drawn since.
    int weaponId = 0;
    float lastPlayHitParticleTime = -1;
    std::shared_ptr<engine::Tween> tweenRotate;
    bool bLoaded = false;
    float posZ = 0;
    engine::WeakRef<GamePlayerChallengeVedIdov> playerRef;
    std::map<std::string, std::vector<engine::WeakRef<engine::SceneObject>>> effectDictList;
    std::vector<int> propTypeWeightList{10, 15, 15, 15, 25, 20};
    int hitEffectsShown = 0;

    bool isListenerValid() override { return true; }
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    int hp() const { return HitPointBody::hp(); }
    void setHp(int value) { HitPointBody::setHp(value); }
    void genProp();
    void genWeapon();
    void doHurt(int hurtNum, const glm::vec3& p, GameBulletChallenge* bullet);
    void bossPlayMoveAni();
    void addPoolBackEffect(float dur, const std::string& path, engine::SceneObject* item);
    void tryPoolBack(float dur, const std::string& path, engine::SceneObject* item);
    bool needCheckVisible() const { return hp() > 0; }
    void testUpdate(bool bVisible);

    // The after-boss pick's close: next boss row (wrapping), next boss score, rows resume, hero resumes.
    static void bossCycleStep();
    // The template an icon key names: scene pictures are flat templates beside their picture key.
    static std::string iconTemplate(const std::string& key);

  private:
    // The hero's thunder, revive and sword boxes hear an enemy entering or leaving them.
    void sendBoxEvent(engine::SceneObject* o, bool enter);
    void die(const glm::vec3& p);
    void showIcon(const std::string& key, engine::SceneObject* holder, float scale);
    void showHitEffect(const glm::vec3& p, GameBulletChallenge* bullet);
    bool dying_ = false;
};
