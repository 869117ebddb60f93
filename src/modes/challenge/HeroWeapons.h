#pragma once
// The weapons of the challenge family's heroes (the challenge hero and the arena hero): the volley and
// the split shot, weapons 2 to 6 with their target boxes, the level steps and the reward count, the
// ghosts, a weapon piece taken off, and the pause the dialogs hold over the run. The hero derives from
// HeroWeapons<Policy>; what truly differs between the modes comes from the Policy:
//   using Hero;  using Enemy;                      the hero class, the enemy its boxes list
//   static int level(int w);  static void lower(int w);   the run's level of weapon w; one down
//   static const db::challenge_bullet_level_db* levelRow(int w);
//   static float interval(int w, int rateLevel);  static float range(int w, int rangeLevel);
//   static int baseWeapon();                       the run's volley weapon (the manager's bulletId)
//   static int reward();                           the run's extra count (rewardBulletNum)
//   static bool paused();  static void holdPause();  static void releasePause();
//   static bool ghostsMayRun();
//   static int volleyPower(int atkNum, int bulletId);  static int volleyCount(int bulletNum);
//   static int areaHurt(int w, int atkNum);        a strike, beam or sword of weapon w
//   static int orbPower(const db::challenge_bullet_level_db& row, int atkNum);
//   static std::vector<float> popTurns(int n);     the turns of a mirror pop shot of n beams
//   static bool alive(const Enemy* e);
//   static constexpr bool kFlyingHolds;            no weapon fires while the hero flies
//   static constexpr bool kTalismanShot;           the talisman equipment shot fires
//   static constexpr float kDipFloor;              the volley's dip starts no earlier than this
// The hero gives object(), atkNum, dead, bFlying, bYuJianFlying, playRoleIdleAni() and playRoleMoveAni().
#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "modes/challenge/ChallengeWeapons.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameFollowerChallenge.h"
#include "modes/challenge/HeroWeaponKit.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunHero.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/VolleyShooter.h"

template <class Policy>
class HeroWeapons : public RunHero, public GhostHost {
  public:
    using Row = db::challenge_bullet_level_db;
    using Ref = engine::WeakRef<engine::SceneObject>;
    using Enemy = typename Policy::Enemy;
    using EnemyRef = engine::WeakRef<Enemy>;
    using Kit = HeroWeaponKit;
    static constexpr float kEquipShotGap = 5.0f;
    static constexpr const char* kTalismanNode = "Assets/Game/res/prefab/challengeStage/map/prop2NodeLanFu.prefab";

    // From the hero's template.
    Ref tianLeiTriggerBox;
    Ref feiJianTriggerBox;
    Ref baGuaJingRoot;
    Ref lightBallRoot;
    Ref lightBallRoot2;
    Ref feiJianRoot;
    // One sword model per sword position, used while the sword pool is empty.
    std::vector<std::string> feiJianPrefabList;

    std::vector<int> bulletIdList;
    bool bPauseShoot = false;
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
    int followerCount = 0;

    // ---- numbers
    float getShootInterval() const override { return getShootIntervalByBulletId(Policy::baseWeapon()); }
    float getShootRange() const override { return getShootRangeByBulletId(Policy::baseWeapon()); }
    int getBulletDandaoIdx() const override { return 1; }
    std::string bulletPrefab(int id) const override {
        const Row* row = Policy::levelRow(id);
        return row ? row->prefab : std::string();
    }
    float getShootIntervalByBulletId(int id) const { return Policy::interval(id, bulletRateLevel); }
    float getShootRangeByBulletId(int id) const { return Policy::range(id, bulletRangeLevel); }
    bool owns(int id) const { return std::find(bulletIdList.begin(), bulletIdList.end(), id) != bulletIdList.end(); }
    void addOwned(int id) {
        if (!owns(id)) bulletIdList.push_back(id);
    }
    void dropOwned(int id) { std::erase(bulletIdList, id); }

    // GhostHost
    int ghostRangeLevel() const override { return bulletRangeLevel; }
    int ghostRateLevel() const override { return bulletRateLevel; }
    int ghostAtkNum() const override { return hero().atkNum; }
    bool ghostMayRun() const override { return Policy::ghostsMayRun(); }
    const Row* ghostRow() const override { return Policy::levelRow(3); }

    // ---- the frame: the volley, then the weapons in their order
    void weaponStep() {
        tryShoot();
        tryShootTianLei();
        tryShootBaGuaJing();
        if constexpr (Policy::kTalismanShot) tryShootHuangFuEquip();
        tryShootLeiCloud();
        tryShootFeiJian();
        tryShootWanJianJue();
    }

    // Fires a volley when due: Policy::volleyCount(bulletNum) projectiles (at most 12).
    void tryShoot() {
        if (holds() || bPauseShoot || !bulletPerfab) return;
        float t = now();
        if (t - lastShootTime < getShootInterval()) return;
        lastShootTime = t;
        int n = Policy::volleyCount(bulletNum);
        if (n <= 0) return;
        VolleyShooter::Params p = launch();
        p.power = Policy::volleyPower(hero().atkNum, bulletId);
        p.range = getShootRange();
        p.fan = fan;
        p.superGun = bSuperGun;
        VolleyShooter::fire(p, n);
    }

    // The split shot at an enemy that was hit, with no interval and no pause test.
    void tryDivideShoot(Enemy* hitObj) {
        if (hero().dead || bPauseShoot || !bulletPerfab || !hitObj || !Policy::alive(hitObj)) return;
        int n = Policy::volleyCount(bulletNum);
        if (n <= 0) return;
        std::vector<VolleyShot> shots = ChallengeWeapons::splitShots(n, Tools::randomEnable(50));
        // Every split projectile takes the same sideways shift.
        for (VolleyShot& s : shots) s.xOffset = -0.3f * static_cast<float>(bulletNum);
        VolleyShooter::Params p = launch();
        p.power = floorTimes(ChallengeWeapons::hatFactor(), bulletPower);
        p.range = getShootRange();
        p.shots = std::move(shots);
        p.spawn = hitObj->object()->position() - glm::vec3(0, 0, 2);
        p.onLaunch = [](GameBullet& b, int) {
            if (auto* c = dynamic_cast<GameBulletChallenge*>(&b)) c->bHuanFuDivideShoot = true;
        };
        VolleyShooter::fire(p, static_cast<int>(p.shots.size()));
    }

    // ---- levels
    // "MSG_BULLET_LEVEL_CHANGE_CHALLENGE": the weapon is owned from level 1 on; weapon 1 takes the row's
    // count from level 2 and its last model at the last level; the others are set up again.
    void onBulletLevelChange(int w) {
        if (w < 1 || w > 6) return;
        int level = Policy::level(w);
        if (level <= 0) return;
        const Row* row = Policy::levelRow(w);
        addOwned(w);
        if (!row) return;
        if (w == 1) {
            if (level <= 1) return;
            bulletNum = row->bulletNum;
            // The last level changes the model: the pooled projectiles of the old one are dropped.
            if (row->bLast)
                ChallengeWeapons::swapModel(&hero(), GameBullet::poolKey(poolKeyFamily, false, bulletId), row->prefab);
            return;
        }
        levelUp(w, level, *row, Policy::reward());
    }
    // "MSG_REWARD_BULLET_NUM_CHALLENGE": the mirrors, a ghost (no count test), the swords, the orbs again.
    void onRewardBulletNum() {
        if (owns(2)) refreshBaGuaJingRoot();
        if (owns(3)) {
            addZhaoHunLingDangFollower();
            const Row* row = Policy::levelRow(3);
            if (row && row->bLast) showGhostsLastLook();
        }
        if (owns(5)) refreshFeiJianRoot();
        if (owns(6))
            if (const Row* row = Policy::levelRow(6)) {
                tryAddLightBall(*row);
                if (bDoubleYouMingZhu) tryAddLightBall2(*row);
            }
    }

    // ---- thunder
    void tryShootTianLei() {
        if (holds() || !owns(4)) return;
        Kit::unlistAll(tianLeiEnemyList, static_cast<const Enemy*>(nullptr));
        if (tianLeiEnemyList.empty()) return;
        float t = now();
        if (t - lastShootTianLeiTime < getShootIntervalByBulletId(4)) return;
        lastShootTianLeiTime = t;
        const Row* row = Policy::levelRow(4);
        if (!row) return;
        int hurt = Policy::areaHurt(4, hero().atkNum);
        const std::string& key = bLeiBao ? row->leiBaoPrefab : row->prefab;
        RunFeedback::playSound("10056");
        engine::SceneObject* stage = Kit::stageOf(self());
        int limit = tianLeiNum + Policy::reward();
        for (int i = 0; i < limit && i < static_cast<int>(tianLeiEnemyList.size()); ++i)
            Kit::placeNode(self(), key, 10, stage,
                           Kit::atEnemy(tianLeiEnemyList[static_cast<size_t>(i)], glm::vec3(0), &tianLeiEnemyList, Ref(self())),
                           hurt);
    }

    // ---- mirrors
    void refreshBaGuaJingRoot() { Kit::showMirrors(baGuaJingRoot.get(), baGuaJingNum + Policy::reward()); }
    // One spin of the mirrors at a time: a call restarts it.
    void baGuaJingRotate() { Kit::addSpin(baGuaJingRoot.get(), getShootIntervalByBulletId(2)); }
    void tryShootBaGuaJing() {
        if (holds() || !owns(2)) return;
        float t = now();
        if (t - lastShootBaGuaJingTime < getShootIntervalByBulletId(2)) return;
        lastShootBaGuaJingTime = t;
        const Row* row = Policy::levelRow(2);
        if (!row) return;
        Kit::fireMirrors(self(), row->prefab, baGuaJingNum + Policy::reward(), Policy::areaHurt(2, hero().atkNum),
                         getShootRangeByBulletId(2));
    }
    void tryPopShootBaGuaJing(Enemy* enemy) {
        if (!owns(2) || !enemy || !Policy::alive(enemy)) return;
        const Row* row = Policy::levelRow(2);
        if (!row) return;
        int hurt = Policy::areaHurt(2, hero().atkNum);
        float reach = getShootRangeByBulletId(2);
        Kit::popMirrors(self(), row->prefab, Policy::popTurns(baGuaJingPopShootNum), hurt, reach,
                        Kit::atEnemy(EnemyRef(enemy), glm::vec3(0, 1, -2)));
    }

    // ---- orbs
    void tryAddLightBall(const Row& row) {
        lightBallNum = row.number;
        lightBallRotate();
        Kit::show(lightBallRoot);
        fillRing(lightBallRoot.get(), row);
    }
    void tryAddLightBall2(const Row& row) {
        Kit::show(lightBallRoot2);
        fillRing(lightBallRoot2.get(), row);
    }
    void lightBallRotate() { Kit::spinRings(lightBallRoot, lightBallRoot2, getShootIntervalByBulletId(6)); }
    void lightBallStopRotate() { Kit::stopRings(lightBallRoot, lightBallRoot2); }

    // ---- swords
    // One bob of the sword ring at a time: a call restarts it.
    void feiJianBob() { Kit::addBob(feiJianRoot.get()); }
    void refreshFeiJianRoot() {
        Kit::refreshSwordRing(feiJianRoot.get(), feiJianNum + Policy::reward() + equipAddFeiJianNum);
    }
    void tryShootFeiJian() {
        if (holds() || bPauseShoot || !owns(5)) return;
        Kit::unlistAll(feiJianEnemyList, static_cast<const Enemy*>(nullptr));
        if (feiJianEnemyList.empty()) return;
        float t = now();
        if (t - lastShootFeiJianTime < getShootIntervalByBulletId(5)) return;
        lastShootFeiJianTime = t;
        Enemy* target = feiJianEnemyList.front().get();
        int hurt = Policy::areaHurt(5, hero().atkNum);
        Kit::Salvo s;
        s.hero = self();
        s.ring = feiJianRoot.get();
        s.target = target->object()->position();
        s.count = feiJianNum + Policy::reward();
        s.hurt = hurt;
        s.range = getShootRangeByBulletId(5);
        s.level = Policy::level(5);
        s.poolKeyFamily = poolKeyFamily;
        s.templateAt = [this](int i) -> RunAssets::TemplatePtr {
            if (feiJianTemplates_.empty()) return nullptr;
            return feiJianTemplates_[static_cast<size_t>(i) % feiJianTemplates_.size()];
        };
        if (!Kit::fireSwords(s)) return;
        if (bExtraFeiJian)
            if (const Row* row = Policy::levelRow(5))
                Kit::placeNode(self(), row->extraFeiJianPrefab, 10, Kit::stageOf(self()),
                               Kit::atEnemy(EnemyRef(target), glm::vec3(0)), hurt);
    }

    // ---- cloud, ten thousand swords, talisman shot: every 5 s
    void tryShootLeiCloud() {
        if (!bLeiCloud) return;
        const Row* row = Policy::levelRow(4);
        shootAhead(4, lastShootLeiCloudTime, row ? row->leiCloudPrefab : std::string());
    }
    void tryShootWanJianJue() {
        if (!bWanJianJue) return;
        const Row* row = Policy::levelRow(5);
        shootAhead(5, lastShootWanJianJueTime, row ? row->wanJianJuePrefab : std::string());
    }
    void tryShootHuangFuEquip() {
        if (hero().dead || Policy::paused() || bPauseShoot) return;
        float t = now();
        if (t - lastShootLanfuTime < kEquipShotGap) return;
        const auto* w = ChallengeWeapons::equippedRow(2);
        if (!w || w->type != 1 || !w->bLanFu) return;
        lastShootLanfuTime = t;
        int hurt = floorTimes(ChallengeWeapons::hatFactor(), hero().atkNum);
        float reach = getShootRange();
        glm::vec3 from = self()->position();
        engine::SceneObject* carrier = self()->parent();
        glm::vec3 away = -self()->forward();
        if (carrier) away = carrier->inverseTransformDirection(away);
        KVEventDispatcher::DispatchEventImm(MSG::GAME_ShAKE_CAMERA);
        RunFeedback::playSound("10005");
        Kit::placeNode(self(), kTalismanNode, 10, carrier, [from]() -> std::optional<glm::vec3> { return from; }, hurt,
                       [away, reach](engine::SceneObject* node) {
                           auto seq = engine::Tweens::sequence();
                           seq->setTarget(node);
                           auto move = engine::SceneTweens::localMoveBy(node, away * reach, 1.0f);
                           move->setEase(engine::Ease::Linear);
                           seq->append(move);
                           engine::WeakRef<engine::SceneObject> ref(node);
                           seq->appendCallback([ref]() {
                               if (engine::SceneObject* o = ref.get()) o->destroy();
                           });
                       });
    }

    // ---- ghosts
    void addZhaoHunLingDangFollower() {
        const Row* row = Policy::levelRow(3);
        if (!row) return;
        followerCount += 1;
        Kit::addGhost(&hero(), row->prefab);
    }
    void showGhostsLastLook() { Kit::ghostsLastLook(followPerfabList); }

    // ---- a weapon piece taken off (types 2, 3, 4, 7, 8 by its row): its weapon lowered and dropped,
    // its counts and flags cleared, its decoration hidden. Rate bonuses are the hero's to take back.
    void dropPiece(const db::challenge_equip_db& e) {
        switch (e.type) {
            case 2:
                if (e.bOwnTianLei) {
                    Policy::lower(4);
                    Kit::show(tianLeiTriggerBox, false);
                    tianLeiNum = 0;
                    dropOwned(4);
                }
                if (e.bLeiBao) bLeiBao = false;
                if (e.bLeiCloud) bLeiCloud = false;
                break;
            case 3:
                if (e.bOwnFollwer) {
                    Policy::lower(3);
                    if (Kit::dropLastGhost(followPerfabList)) followerCount -= 1;
                    dropOwned(3);
                }
                break;
            case 4:
                if (e.bOwnBaGuaJing) {
                    Policy::lower(2);
                    dropOwned(2);
                    Kit::hideMirrors(baGuaJingRoot.get());
                }
                if (e.baGuaJingPopShootNum > 0) baGuaJingPopShootNum = 0;
                break;
            case 7:
                if (e.bOwnFeiJian) {
                    Policy::lower(5);
                    dropOwned(5);
                    feiJianNum = 0;
                }
                if (e.addFeijianNum > 0) equipAddFeiJianNum = 0;
                if (e.bExtraFeijian) bExtraFeiJian = false;
                if (e.bWanJianJue) bWanJianJue = false;
                refreshFeiJianRoot();
                break;
            case 8:
                if (e.bOwnYouMingZhu) {
                    Policy::lower(6);
                    dropOwned(6);
                    lightBallNum = 0;
                }
                if (e.addYouMingZhuNum > 0) equipAddLightBallNum = 0;
                if (e.bYouMingZhuBombEff) bYouMingZhuBombEff = false;
                if (e.bDoubleYouMingZhu) bDoubleYouMingZhu = false;
                Kit::show(lightBallRoot, false);
                Kit::show(lightBallRoot2, false);
                lightBallStopRotate();
                break;
            default: break;
        }
    }

    // ---- death and revive: the orbs stop and hide; a revive brings the ghosts back, and the orbs if any
    void deathWeapons() {
        lightBallStopRotate();
        Kit::show(lightBallRoot, false);
    }
    void reviveWeapons() {
        Kit::reviveGhosts(followPerfabList);
        if (lightBallNum > 0) {
            Kit::show(lightBallRoot);
            lightBallRotate();
        }
    }

  protected:
    using Hero = typename Policy::Hero;

    // The hero's weapon handlers (registered at its start): the level and reward events, the split and
    // pop shots, the two target boxes and the enemies' deaths, the sword's return, the rate and range
    // levels, and the pause of a dialog: the run moves again when the last dialog closes.
    void registerWeaponEvents() {
        using Bus = KVEventDispatcher;
        Hero* h = &hero();
        Bus::RegisterEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, h,
                           [this](const std::any& d) { onBulletLevelChange(eventValue<int>(d, 0)); });
        Bus::RegisterEvent(BASE_MSG::MSG_REWARD_BULLET_NUM_CHALLENGE, h, [this](const std::any&) { onRewardBulletNum(); });
        Bus::RegisterEvent(BASE_MSG::MSG_DIVIDED_SHOOT_CHALLENGE, h,
                           [this](const std::any& d) { tryDivideShoot(eventValue<Enemy*>(d, nullptr)); });
        Bus::RegisterEvent(BASE_MSG::MSG_BA_GUA_JING_POP_SHOOT_CHALLENGE, h,
                           [this](const std::any& d) { tryPopShootBaGuaJing(eventValue<Enemy*>(d, nullptr)); });
        // An enemy already inside a box when its weapon came is no target until it enters again.
        auto enter = [](int weapon, std::vector<EnemyRef>& list) {
            return [weapon, &list](const std::any& d) {
                if (Enemy* e = eventValue<Enemy*>(d, nullptr); e && Policy::level(weapon) > 0) list.emplace_back(e);
            };
        };
        auto leave = [](int weapon, std::vector<EnemyRef>& list) {
            return [weapon, &list](const std::any& d) {
                if (Enemy* e = eventValue<Enemy*>(d, nullptr); e && Policy::level(weapon) > 0) Kit::unlistFirst(list, e);
            };
        };
        Bus::RegisterEvent(BASE_MSG::MSG_BULLET_TIAN_LEI_TRIGGER_ENTER_CHALLENGE, h, enter(4, tianLeiEnemyList));
        Bus::RegisterEvent(BASE_MSG::MSG_BULLET_TIAN_LEI_TRIGGER_EXIT_CHALLENGE, h, leave(4, tianLeiEnemyList));
        Bus::RegisterEvent(BASE_MSG::MSG_FEI_JIAN_TRIGGER_ENTER_CHALLENGE, h, enter(5, feiJianEnemyList));
        Bus::RegisterEvent(BASE_MSG::MSG_FEI_JIAN_TRIGGER_EXIT_CHALLENGE, h, leave(5, feiJianEnemyList));
        Bus::RegisterEvent(BASE_MSG::MSG_OBSTACLE_ITEM_DEAD_CHALLENGE, h, [this](const std::any& d) {
            const Enemy* e = eventValue<Enemy*>(d, nullptr);
            Kit::unlistAll(tianLeiEnemyList, e);
            Kit::unlistAll(feiJianEnemyList, e);
        });
        Bus::RegisterEvent(BASE_MSG::MSG_FEI_JIAN_BULLET_DEAD_CHALLENGE, h, [this](const std::any&) { Kit::show(feiJianRoot); });
        Bus::RegisterEvent(MSG::MSG_BULLET_RATE_LEVEL_CHANGE_CHALLENGE, h,
                           [this](const std::any& d) { bulletRateLevel += eventValue<int>(d, 0); });
        Bus::RegisterEvent(BASE_MSG::MSG_BULLET_RANGE_LEVEL_CHANGE_CHALLENGE, h,
                           [this](const std::any& d) { bulletRangeLevel += eventValue<int>(d, 0); });
        Bus::RegisterEvent(MSG::GAME_PAUSE_CHALLENGE, h, [this](const std::any&) {
            Policy::holdPause();
            hero().playRoleIdleAni();
        });
        Bus::RegisterEvent(MSG::GAME_RESUME_CHALLENGE, h, [this](const std::any&) {
            Policy::releasePause();
            if (!hero().bYuJianFlying && !Policy::paused()) hero().playRoleMoveAni();
        });
    }

    // The sword models of the salvo, one per position.
    void loadSwordModels() {
        feiJianTemplates_.assign(feiJianPrefabList.size(), nullptr);
        engine::WeakRef<Hero> me(&hero());
        for (size_t i = 0; i < feiJianPrefabList.size(); ++i)
            RunAssets::loadTemplate(feiJianPrefabList[i], 20, self(), [me, i](RunAssets::TemplatePtr t) {
                if (Hero* hh = me.get()) hh->feiJianTemplates_[i] = t;
            });
    }

    Hero& hero() { return static_cast<Hero&>(*this); }
    const Hero& hero() const { return static_cast<const Hero&>(*this); }
    engine::SceneObject* self() { return hero().object(); }
    static float now() { return RunUtil::now(); }
    static int floorTimes(float h, int v) { return static_cast<int>(std::floor(h * static_cast<float>(v))); }
    // Dead, the run paused, or (where the mode says so) flying: no weapon fires.
    bool holds() const {
        const Hero& h = hero();
        if constexpr (Policy::kFlyingHolds)
            if (h.bFlying) return true;
        return h.dead || Policy::paused();
    }

    HeroWeaponKit::OrbBuilds orbBuild_ = std::make_shared<std::map<const engine::SceneObject*, int>>();
    std::vector<RunAssets::TemplatePtr> feiJianTemplates_;

  private:
    VolleyShooter::Params launch() {
        VolleyShooter::Params p;
        p.shooter = self();
        p.carrier = self()->parent();
        p.bulletTemplate = bulletPerfab;
        p.bulletId = bulletId;
        p.poolKeyFamily = poolKeyFamily;
        p.dipFloor = Policy::kDipFloor;
        return p;
    }
    void fillRing(engine::SceneObject* ring, const Row& row) {
        if (!ring) return;
        int n = lightBallNum + Policy::reward() + equipAddLightBallNum;
        Kit::fillOrbRing(self(), ring, row.prefab, n, Policy::orbPower(row, hero().atkNum), bYouMingZhuBombEff, orbBuild_);
    }
    // Every 5 s while weaponId is owned: key on the road's middle line ahead of the hero.
    void shootAhead(int weaponId, float& lastTime, const std::string& key) {
        if (holds() || !owns(weaponId)) return;
        float t = now();
        if (t - lastTime < kEquipShotGap) return;
        lastTime = t;
        Kit::strikeAhead(self(), key, floorTimes(ChallengeWeapons::hatFactor(), hero().atkNum));
    }
    // A weapon's set-up at its level event (weapons 2 to 6; the id is already taken): mirrors, ghosts,
    // thunder box, sword ring, orbs. Each event adds one more mirror turn and sword bob (the orbs' turn
    // is restarted); no ghost past the row's number (one at the first level).
    void levelUp(int w, int level, const Row& row, int reward) {
        bool last = level > 1 && row.bLast;
        switch (w) {
            case 2:
                Kit::show(baGuaJingRoot);
                baGuaJingRotate();
                baGuaJingNum = row.number;
                Kit::showMirrors(baGuaJingRoot.get(), baGuaJingNum + reward);
                if (last) engine::Log::info("八卦镜最高等级");
                break;
            case 3:
                if (followerCount < std::max(row.number, level == 1 ? 1 : 0)) addZhaoHunLingDangFollower();
                if (last) {
                    engine::Log::info("召魂铃铛最高等级");
                    showGhostsLastLook();
                }
                break;
            case 4:
                Kit::show(tianLeiTriggerBox);
                if (level > 1) Kit::stretchBox(tianLeiTriggerBox.get(), getShootRangeByBulletId(4));
                tianLeiNum = row.number + reward;
                if (last) engine::Log::info("天雷术最高等级");
                break;
            case 5:
                Kit::show(feiJianTriggerBox);
                Kit::show(feiJianRoot);
                feiJianBob();
                feiJianNum = row.number;
                refreshFeiJianRoot();
                if (last) engine::Log::info("飞剑最高等级");
                break;
            case 6:
                tryAddLightBall(row);
                if (bDoubleYouMingZhu) tryAddLightBall2(row);
                break;
            default: break;
        }
    }
};
