// The challenge hero's weapons 2 to 6: level steps, the reward count, the split shot, the area weapons
// and their target lists, the ghosts.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/challenge/ChallengeWeapons.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameFollowerChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/HeroWeaponKit.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunFollower.h"
#include "modes/shared/RunState.h"
#include "modes/shared/ScenePool.h"
#include "modes/shared/VolleyShooter.h"

using engine::SceneObject;
using Row = db::challenge_bullet_level_db;

namespace {

constexpr const char* LAN_FU_NODE = "Assets/Game/res/prefab/challengeStage/map/prop2NodeLanFu.prefab";
constexpr float EQUIP_SHOT_GAP = 5.0f;

int floorTimes(float h, int v) { return static_cast<int>(std::floor(h * static_cast<float>(v))); }

void show(const engine::WeakRef<SceneObject>& o, bool on = true) { HeroWeaponKit::show(o, on); }

void removeFirst(std::vector<GamePlayerChallenge::EnemyRef>& list, const GameObstacleHitChallenge* e) {
    HeroWeaponKit::unlistFirst(list, e);
}

void removeAll(std::vector<GamePlayerChallenge::EnemyRef>& list, const GameObstacleHitChallenge* e) {
    HeroWeaponKit::unlistAll(list, e);
}

}  // namespace

float GamePlayerChallenge::now() const { return static_cast<float>(engine::Engine::instance().clock().time()); }

bool GamePlayerChallenge::owns(int id) const {
    return std::find(bulletIdList.begin(), bulletIdList.end(), id) != bulletIdList.end();
}

void GamePlayerChallenge::addOwned(int id) {
    if (!owns(id)) bulletIdList.push_back(id);
}

void GamePlayerChallenge::dropOwned(int id) {
    bulletIdList.erase(std::remove(bulletIdList.begin(), bulletIdList.end(), id), bulletIdList.end());
}

bool GamePlayerChallenge::ghostMayRun() const {
    return mgrChallengeGame::runState().canMove() && mgrChallengeGame::bRunNodeLoaded;
}

float GamePlayerChallenge::getShootIntervalByBulletId(int id) const {
    return ChallengeWeapons::interval(id, bulletRateLevel);
}

float GamePlayerChallenge::getShootRangeByBulletId(int id) const { return ChallengeWeapons::range(id, bulletRangeLevel); }

void GamePlayerChallenge::registerWeaponEvents() {
    using Bus = KVEventDispatcher;
    Bus::RegisterEvent(BASE_MSG::MSG_REWARD_BULLET_NUM_CHALLENGE, this,
                       [this](const std::any&) { onMsgRewardBulletNumChallenge(); });
    Bus::RegisterEvent(BASE_MSG::MSG_DIVIDED_SHOOT_CHALLENGE, this, [this](const std::any& d) {
        tryDivideShoot(eventValue<GameObstacleHitChallenge*>(d, nullptr));
    });
    Bus::RegisterEvent(BASE_MSG::MSG_BA_GUA_JING_POP_SHOOT_CHALLENGE, this, [this](const std::any& d) {
        tryPopShootBaGuaJing(eventValue<GameObstacleHitChallenge*>(d, nullptr));
    });
    auto enter = [this](int weapon, std::vector<EnemyRef>& list) {
        return [this, weapon, &list](const std::any& d) {
            auto* e = eventValue<GameObstacleHitChallenge*>(d, nullptr);
            // An enemy already inside when the weapon came is no target until it enters again.
            if (e && mgrChallengeGame::getBulletLevel(weapon) > 0) list.emplace_back(e);
        };
    };
    auto leave = [](int weapon, std::vector<EnemyRef>& list) {
        return [weapon, &list](const std::any& d) {
            auto* e = eventValue<GameObstacleHitChallenge*>(d, nullptr);
            if (e && mgrChallengeGame::getBulletLevel(weapon) > 0) removeFirst(list, e);
        };
    };
    Bus::RegisterEvent(BASE_MSG::MSG_BULLET_TIAN_LEI_TRIGGER_ENTER_CHALLENGE, this, enter(4, tianLeiEnemyList));
    Bus::RegisterEvent(BASE_MSG::MSG_BULLET_TIAN_LEI_TRIGGER_EXIT_CHALLENGE, this, leave(4, tianLeiEnemyList));
    Bus::RegisterEvent(BASE_MSG::MSG_FEI_JIAN_TRIGGER_ENTER_CHALLENGE, this, enter(5, feiJianEnemyList));
    Bus::RegisterEvent(BASE_MSG::MSG_FEI_JIAN_TRIGGER_EXIT_CHALLENGE, this, leave(5, feiJianEnemyList));
    Bus::RegisterEvent(GameObstacleHitChallenge::MSG_OBSTACLE_ITEM_DEAD_CHALLENGE, this, [this](const std::any& d) {
        auto* e = eventValue<GameObstacleHitChallenge*>(d, nullptr);
        removeAll(tianLeiEnemyList, e);
        removeAll(feiJianEnemyList, e);
    });
    Bus::RegisterEvent(GameBulletChallenge::MSG_FEI_JIAN_BULLET_DEAD_CHALLENGE, this,
                       [this](const std::any&) { show(feiJianRoot); });
    Bus::RegisterEvent(BASE_MSG::MSG_EQUIP_TO_ROLE_SUC_CHALLENGE, this, [this](const std::any&) {
        loadEquippedWeaponEff();
        // The new piece's hit points and attack count from now on; the shot power stays.
        hpNum = mgrChallengeGame::getBaseHpNum();
        refreshHpNum();
        atkNum = mgrChallengeGame::getBaseAtkNum();
    });
    Bus::RegisterEvent(BASE_MSG::MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE, this, [this](const std::any& d) {
        if (auto piece = eventValue<std::shared_ptr<EquipLevel>>(d, nullptr)) onUnequip(*piece);
    });
    Bus::RegisterEvent(BASE_MSG::MSG_RIGHT_WAY_BECOME_JIN_XIAN_CHALLENGE, this, [this](const std::any&) { becomeJinXian(); });

    // The sword models of the salvo, one per position.
    feiJianTemplates_.assign(feiJianPrefabList.size(), nullptr);
    engine::WeakRef<GamePlayerChallenge> self(this);
    for (size_t i = 0; i < feiJianPrefabList.size(); ++i)
        RunAssets::loadTemplate(feiJianPrefabList[i], 20, object(), [self, i](RunAssets::TemplatePtr t) {
            if (GamePlayerChallenge* me = self.get()) me->feiJianTemplates_[i] = t;
        });
}

void GamePlayerChallenge::weaponStep() {
    tryShootTianLei();
    tryShootBaGuaJing();
    tryShootHuangFuEquip();
    tryShootLeiCloud();
    tryShootFeiJian();
    tryShootWanJianJue();
}

// ---- levels

void GamePlayerChallenge::onMsgBulletLevelChangeChallenge(int weaponId) {
    if (weaponId < 1 || weaponId > 6) return;
    int level = mgrChallengeGame::getBulletLevel(weaponId);
    const Row* row = ChallengeWeapons::levelRow(weaponId);
    if (weaponId == 1) {
        addOwned(1);
        if (level <= 1 || !row) return;
        bulletNum = row->bulletNum;
        if (!row->bLast) return;
        // The last level changes the model: the pooled projectiles of the old one are dropped.
        ChallengeWeapons::swapModel(this, GameBullet::poolKey(poolKeyFamily, false, bulletId), row->prefab);
        return;
    }
    if (level <= 0 || !row) return;
    addOwned(weaponId);
    HeroWeaponKit::levelUp(*this, weaponId, level, *row, mgrChallengeGame::rewardBulletNum);
}

void GamePlayerChallenge::onMsgRewardBulletNumChallenge() {
    if (owns(2)) refreshBaGuaJingRoot();
    if (owns(3)) {
        addZhaoHunLingDangFollower();
        const Row* row = ChallengeWeapons::levelRow(3);
        if (row && row->bLast) showGhostsLastLook();
    }
    if (owns(5)) refreshFeiJianRoot();
    if (owns(6)) {
        if (const Row* row = ChallengeWeapons::levelRow(6)) {
            tryAddLightBall(*row);
            if (bDoubleYouMingZhu) tryAddLightBall2(*row);
        }
    }
}

// ---- split shot

void GamePlayerChallenge::tryDivideShoot(GameObstacleHitChallenge* hitObj) {
    if (dead || bPauseShoot || !bulletPerfab || !hitObj || !hitObj->isAlive()) return;
    int n = bulletNum + ChallengeWeapons::extraVolley();
    if (n <= 0) return;
    float h = ChallengeWeapons::hatFactor();
    std::vector<VolleyShot> shots = ChallengeWeapons::splitShots(n, Tools::randomEnable(50));
    // Every split projectile takes the same sideways shift.
    for (VolleyShot& s : shots) s.xOffset = -0.3f * static_cast<float>(bulletNum);
    VolleyShooter::Params p;
    p.shooter = object();
    p.carrier = object()->parent();
    p.bulletTemplate = bulletPerfab;
    p.bulletId = bulletId;
    p.power = floorTimes(h, bulletPower);
    p.range = getShootRange();
    p.poolKeyFamily = poolKeyFamily;
    p.shots = std::move(shots);
    p.spawn = hitObj->object()->position() - glm::vec3(0, 0, 2);
    p.onLaunch = [](GameBullet& b, int) {
        if (auto* c = dynamic_cast<GameBulletChallenge*>(&b)) c->bHuanFuDivideShoot = true;
    };
    VolleyShooter::fire(p, static_cast<int>(p.shots.size()));
}

// ---- damage nodes

void GamePlayerChallenge::placeNode(const std::string& key, int priority, SceneObject* parent,
                                    std::function<std::optional<glm::vec3>()> where, int hurt,
                                    std::function<void(SceneObject*)> done) {
    HeroWeaponKit::placeNode(object(), key, priority, parent, std::move(where), hurt, std::move(done));
}

namespace {

std::function<std::optional<glm::vec3>()> atEnemy(GamePlayerChallenge::EnemyRef e, glm::vec3 shift,
                                                  const std::vector<GamePlayerChallenge::EnemyRef>* list = nullptr,
                                                  engine::WeakRef<GamePlayerChallenge> hero = {}) {
    GamePlayerChallenge* h = hero.get();
    return HeroWeaponKit::atEnemy(e, shift, list, engine::WeakRef<SceneObject>(h ? h->object() : nullptr));
}

}  // namespace

// ---- thunder

void GamePlayerChallenge::tryShootTianLei() {
    if (dead || mgrChallengeGame::bPause) return;
    removeAll(tianLeiEnemyList, nullptr);
    if (tianLeiEnemyList.empty() || !owns(4)) return;
    float t = now();
    if (t - lastShootTianLeiTime < getShootIntervalByBulletId(4)) return;
    lastShootTianLeiTime = t;
    const Row* row = ChallengeWeapons::levelRow(4);
    if (!row) return;
    float h = ChallengeWeapons::hatFactor();
    int hurt = floorTimes(h, ChallengeWeapons::baseDamage(4, atkNum));
    const std::string& key = bLeiBao ? row->leiBaoPrefab : row->prefab;
    RunFeedback::playSound("10056");
    SceneObject* stage = object()->parent() ? object()->parent()->parent() : nullptr;
    int limit = tianLeiNum + mgrChallengeGame::rewardBulletNum;
    engine::WeakRef<GamePlayerChallenge> self(this);
    for (int i = 0; i < limit && i < static_cast<int>(tianLeiEnemyList.size()); ++i)
        placeNode(key, 10, stage, atEnemy(tianLeiEnemyList[static_cast<size_t>(i)], glm::vec3(0), &tianLeiEnemyList, self),
                  hurt);
}

// ---- mirrors

void GamePlayerChallenge::baGuaJingRotate() {
    HeroWeaponKit::restartSpin(baGuaJingRoot.get(), getShootIntervalByBulletId(2), mirrorSpin_);
}

void GamePlayerChallenge::refreshBaGuaJingRoot() {
    HeroWeaponKit::showMirrors(baGuaJingRoot.get(), baGuaJingNum + mgrChallengeGame::rewardBulletNum);
}

void GamePlayerChallenge::tryShootBaGuaJing() {
    if (dead || mgrChallengeGame::bPause || !owns(2)) return;
    float t = now();
    if (t - lastShootBaGuaJingTime < getShootIntervalByBulletId(2)) return;
    lastShootBaGuaJingTime = t;
    const Row* row = ChallengeWeapons::levelRow(2);
    if (!row) return;
    float h = ChallengeWeapons::hatFactor();
    int hurt = floorTimes(h, ChallengeWeapons::baseDamage(2, atkNum));
    HeroWeaponKit::fireMirrors(object(), row->prefab, baGuaJingNum + mgrChallengeGame::rewardBulletNum, hurt,
                               getShootRangeByBulletId(2));
}

void GamePlayerChallenge::tryPopShootBaGuaJing(GameObstacleHitChallenge* enemy) {
    if (!owns(2) || !enemy || !enemy->isAlive()) return;
    const Row* row = ChallengeWeapons::levelRow(2);
    if (!row) return;
    float h = ChallengeWeapons::hatFactor();
    int hurt = floorTimes(h, ChallengeWeapons::baseDamage(2, atkNum));
    float reach = getShootRangeByBulletId(2);
    float r = Tools::randomEnable(50) ? 45.0f : 30.0f;
    int n = baGuaJingPopShootNum;
    std::vector<float> turns;
    for (int k = 0; k < n; ++k) turns.push_back(n == 1 ? (Tools::randomEnable(50) ? r : -r) : (k == n - 1 ? -r : r));
    HeroWeaponKit::popMirrors(object(), row->prefab, turns, hurt, reach, atEnemy(EnemyRef(enemy), glm::vec3(0, 1, -2)));
}

// ---- orbs

void GamePlayerChallenge::tryAddLightBall(const Row& row) {
    lightBallNum = row.number;
    lightBallRotate();
    show(lightBallRoot);
    buildRing(lightBallRoot.get(), row);
}

void GamePlayerChallenge::tryAddLightBall2(const Row& row) {
    show(lightBallRoot2);
    buildRing(lightBallRoot2.get(), row);
}

void GamePlayerChallenge::buildRing(SceneObject* ring, const Row& row) {
    if (!ring) return;
    float h = ChallengeWeapons::hatFactor();
    int d = static_cast<int>(std::floor(ChallengeWeapons::atkRatio() * static_cast<float>(atkNum) *
                                        ChallengeWeapons::powerRatio() * row.power));
    int n = lightBallNum + mgrChallengeGame::rewardBulletNum + equipAddLightBallNum;
    HeroWeaponKit::fillOrbRing(object(), ring, row.prefab, n, floorTimes(h, d), bYouMingZhuBombEff, orbBuild_);
}

void GamePlayerChallenge::lightBallRotate() {
    HeroWeaponKit::spinRings(lightBallRoot, lightBallRoot2, getShootIntervalByBulletId(6));
}

void GamePlayerChallenge::lightBallStopRotate() { HeroWeaponKit::stopRings(lightBallRoot, lightBallRoot2); }

// ---- swords

void GamePlayerChallenge::feiJianBob() { HeroWeaponKit::restartBob(feiJianRoot.get(), swordBob_, swordRestY_); }

void GamePlayerChallenge::refreshFeiJianRoot() {
    HeroWeaponKit::refreshSwordRing(feiJianRoot.get(), feiJianNum + mgrChallengeGame::rewardBulletNum + equipAddFeiJianNum);
}

void GamePlayerChallenge::tryShootFeiJian() {
    if (dead || mgrChallengeGame::bPause || bPauseShoot || !owns(5)) return;
    removeAll(feiJianEnemyList, nullptr);
    if (feiJianEnemyList.empty()) return;
    float t = now();
    if (t - lastShootFeiJianTime < getShootIntervalByBulletId(5)) return;
    float h = ChallengeWeapons::hatFactor();
    int n = feiJianNum + mgrChallengeGame::rewardBulletNum;
    lastShootFeiJianTime = t;
    GameObstacleHitChallenge* target = feiJianEnemyList.front().get();
    int hurt = floorTimes(h, ChallengeWeapons::baseDamage(5, atkNum));
    HeroWeaponKit::Salvo salvo;
    salvo.hero = object();
    salvo.ring = feiJianRoot.get();
    salvo.target = target->object()->position();
    salvo.count = n;
    salvo.hurt = hurt;
    salvo.range = getShootRangeByBulletId(5);
    salvo.level = mgrChallengeGame::getBulletLevel(5);
    salvo.poolKeyFamily = poolKeyFamily;
    salvo.templateAt = [this](int i) -> RunAssets::TemplatePtr {
        if (feiJianTemplates_.empty()) return nullptr;
        return feiJianTemplates_[static_cast<size_t>(i) % feiJianTemplates_.size()];
    };
    if (!HeroWeaponKit::fireSwords(salvo)) return;
    if (bExtraFeiJian) {
        if (const Row* row = ChallengeWeapons::levelRow(5)) {
            SceneObject* stage = object()->parent() ? object()->parent()->parent() : nullptr;
            placeNode(row->extraFeiJianPrefab, 10, stage, atEnemy(EnemyRef(target), glm::vec3(0)), hurt);
        }
    }
}

// ---- cloud, ten thousand swords, talisman shot


void GamePlayerChallenge::tryShootLeiCloud() {
    if (!bLeiCloud) return;
    const Row* row = ChallengeWeapons::levelRow(4);
    shootAhead(4, lastShootLeiCloudTime, row ? row->leiCloudPrefab : std::string());
}

void GamePlayerChallenge::tryShootWanJianJue() {
    if (!bWanJianJue) return;
    const Row* row = ChallengeWeapons::levelRow(5);
    shootAhead(5, lastShootWanJianJueTime, row ? row->wanJianJuePrefab : std::string());
}

void GamePlayerChallenge::shootAhead(int weaponId, float& lastTime, const std::string& key) {
    if (dead || mgrChallengeGame::bPause || !owns(weaponId)) return;
    float t = now();
    if (t - lastTime < EQUIP_SHOT_GAP) return;
    lastTime = t;
    HeroWeaponKit::strikeAhead(object(), key, floorTimes(ChallengeWeapons::hatFactor(), atkNum));
}

void GamePlayerChallenge::tryShootHuangFuEquip() {
    if (dead || mgrChallengeGame::bPause || bPauseShoot) return;
    float t = now();
    if (t - lastShootLanfuTime < EQUIP_SHOT_GAP) return;
    const auto* w = ChallengeWeapons::equippedRow(2);
    if (!w || w->type != 1 || !w->bLanFu) return;
    lastShootLanfuTime = t;
    int hurt = floorTimes(ChallengeWeapons::hatFactor(), atkNum);
    float reach = getShootRange();
    glm::vec3 from = object()->position();
    SceneObject* carrier = object()->parent();
    glm::vec3 away = -object()->forward();
    if (carrier) away = carrier->inverseTransformDirection(away);
    KVEventDispatcher::DispatchEventImm(MSG::GAME_ShAKE_CAMERA);
    RunFeedback::playSound("10005");
    placeNode(LAN_FU_NODE, 10, carrier, [from]() -> std::optional<glm::vec3> { return from; }, hurt,
              [away, reach](SceneObject* node) {
                  auto seq = engine::Tweens::sequence();
                  seq->setTarget(node);
                  auto move = engine::SceneTweens::localMoveBy(node, away * reach, 1.0f);
                  move->setEase(engine::Ease::Linear);
                  seq->append(move);
                  engine::WeakRef<SceneObject> ref(node);
                  seq->appendCallback([ref]() {
                      if (SceneObject* o = ref.get()) o->destroy();
                  });
              });
}

// ---- ghosts

void GamePlayerChallenge::addZhaoHunLingDangFollower() {
    const Row* row = ChallengeWeapons::levelRow(3);
    if (!row) return;
    followerCount += 1;
    HeroWeaponKit::addGhost(this, row->prefab);
}

void GamePlayerChallenge::showGhostsLastLook() { HeroWeaponKit::ghostsLastLook(followPerfabList); }
