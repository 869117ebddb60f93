#include "modes/vedidov/GamePlayerChallengeVedIdov.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/data/db.h"
#include "framework/data/mItem.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/shared/GameEndData.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/ScenePool.h"
#include "modes/shared/VolleyShooter.h"
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"
#include "modes/vedidov/VedIdovWeapons.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"
#include "ui/common/CustomNumberScript.h"

using engine::SceneObject;
using M = mgrChallengeVedIdovGame;

void GamePlayerChallengeVedIdov::start() {
    triggerDoorInterval = 0.5f;
    poolKeyFamily = GameBulletChallenge::kPoolFamily;
    bulletId = 0;
    hpNum = M::getBaseHpNum();
    atkNum = M::getBaseAtkNum();
    using Bus = KVEventDispatcher;
    Bus::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any&) {
        refreshBulletPower();
        hpNum = M::getBaseHpNum();
        refreshHpNum();
        atkNum = M::getBaseAtkNum();
    });
    Bus::RegisterEvent(MSG::MSG_BULLET_LEVEL_CHANGE_CHALLENGE, this,
                       [this](const std::any& d) { onBulletLevelChange(eventValue<int>(d, 0)); });
    Bus::RegisterEvent(BASE_MSG::MSG_REVIVE_CHALLENGE, this, [this](const std::any&) { onRevive(); });
    Bus::RegisterEvent(MSG::GAME_PAUSE_CHALLENGE, this, [](const std::any&) { M::bPause = true; });
    Bus::RegisterEvent(MSG::GAME_RESUME_CHALLENGE, this, [](const std::any&) { M::bPause = false; });
    Bus::RegisterEvent(MSG::MSG_BULLET_RATE_LEVEL_CHANGE_CHALLENGE, this,
                       [this](const std::any& d) { bulletRateLevel += eventValue<int>(d, 0); });
    Bus::RegisterEvent(BASE_MSG::MSG_BULLET_RANGE_LEVEL_CHANGE_CHALLENGE, this,
                       [this](const std::any& d) { bulletRangeLevel += eventValue<int>(d, 0); });
    Bus::RegisterEvent(BASE_MSG::MSG_OBSTACLE_ITEM_DEAD_CHALLENGE, this, [this](const std::any& d) {
        auto* const* ball = std::any_cast<GameObstacleHitChallengeVedIdov*>(&d);
        if (!ball) return;
        std::erase_if(reviveCanHurtEnemyList, [b = *ball](const auto& r) { return !r || r.get() == b; });
    });
    Bus::RegisterEvent(GameReviveHurtBox::MSG_ENTER, this, [this](const std::any& d) {
        if (auto* const* b = std::any_cast<GameObstacleHitChallengeVedIdov*>(&d))
            reviveCanHurtEnemyList.emplace_back(*b);
    });
    Bus::RegisterEvent(GameReviveHurtBox::MSG_EXIT, this, [this](const std::any& d) {
        if (auto* const* b = std::any_cast<GameObstacleHitChallengeVedIdov*>(&d))
            std::erase_if(reviveCanHurtEnemyList, [x = *b](const auto& r) { return !r || r.get() == x; });
    });
    Bus::RegisterEvent(BASE_MSG::MSG_SELECTED_WAY_MAO_SHAN_CHALLENGE, this, [](const std::any&) {
        if (M::bWrongWay) KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE);
    });
    Bus::RegisterEvent(MSG::MSG_ROLE_LEVEL_POINT_CHANGE_CHALLENGE, this, [this](const std::any& d) {
        if (bFlying) return;
        KVEventDispatcher::DispatchEventImm(MSG::GAME_STAGE_ROLE_LEVEL_POINT_CHANGE_CHALLENGE,
                                            eventValue<int>(d, 0));
    });
    refreshBulletPower();
    bulletIdList.push_back(M::bulletId);
    std::string prefab = bulletPrefab(M::bulletId);
    if (!prefab.empty()) loadBullet(prefab, object());
    if (engine::Camera* cam = mainCamera.get())
        cameraWithPlayerOffsetPosY = cam->object()->position().y - object()->position().y;
    Bus::RegisterEvent(MSG::MSG_ROLE_LEVEL_CHANGED_CHALLENGE, this, [this](const std::any&) { onRoleLevelChanged(); });
    Bus::RegisterEvent(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE, this, [this](const std::any&) { onWrongWayStart(); });
    Bus::RegisterEvent(MSG::GAME_START_CHALLENGE, this, [this](const std::any&) { playRoleMoveAni(); });
    Bus::RegisterEvent(MSG::GAME_OVER_CHALLENGE, this, [this](const std::any&) { playRoleIdleAni(); });
    Bus::RegisterEvent(MSG::GAME_RESTART_CHALLENGE, this, [this](const std::any&) { playRoleIdleAni(); });
    Bus::RegisterEvent(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE, this, [this](const std::any&) { addWeaponSquad(); });
    Bus::RegisterEvent(BASE_MSG::GAME_MAO_SHAN_REMOVE_WEAPON_CHALLENGE, this,
                       [this](const std::any&) { removeWeaponSquad(); });
    refreshHpNum();
    refreshRoleShape();
    addRoundEff();
}

void GamePlayerChallengeVedIdov::onDestroy() {
    KVEventDispatcher::RemoveEvent(this);
    if (cameraMovePosSeq) cameraMovePosSeq->kill(false);
}

bool GamePlayerChallengeVedIdov::canRuning() const {
    return M::bStart && !M::bPause && M::bRunNodeLoaded && !dead && !bEnd;
}

void GamePlayerChallengeVedIdov::customUpdate() {
    tryShoot();
    RunUtil::snapLocalZ(object());
    followCameraHeight();
}

void GamePlayerChallengeVedIdov::followCameraHeight() {
    engine::Camera* cam = mainCamera.get();
    if (!cam || !canRuning()) return;
    SceneObject* c = cam->object();
    glm::vec3 p = c->localPosition();
    float target = object()->localPosition().y + cameraWithPlayerOffsetPosY;
    if (p.y == target) return;
    float dt = static_cast<float>(engine::Engine::instance().clock().deltaTime());
    p.y += (target - p.y) * std::clamp(dt, 0.0f, 1.0f);
    c->setLocalPosition(p);
}

float GamePlayerChallengeVedIdov::moveTarget(float x, float pixelDelta, bool fixed, int flag, float centerW) {
    float lo = -kBound, hi = kBound;
    if (fixed) {
        if (flag > 0)
            lo = centerW;
        else
            hi = -centerW;
    }
    return std::clamp(x + pixelDelta * kPixelToLocal, lo, hi);
}

void GamePlayerChallengeVedIdov::movePos(float pixelDelta) {
    if (!canRuning()) return;
    SceneObject* obj = object();
    engine::Tweens::kill(obj);
    float endX = moveTarget(obj->localPosition().x, pixelDelta, bFixMoveXDir, fixMoveXDirFlag, fixMoveCenterW);
    engine::SceneTweens::localMoveX(obj, endX, 0.1f);
    engine::Camera* cam = mainCamera.get();
    if (!cam) return;
    SceneObject* c = cam->object();
    engine::Tweens::kill(c);
    auto seq = engine::Tweens::sequence();
    seq->setTarget(c);
    auto move = engine::SceneTweens::localMoveX(c, endX, 0.8f);
    move->setEase(engine::Ease::OutQuart);
    seq->append(move);
    cameraMovePosSeq = seq;
}

void GamePlayerChallengeVedIdov::doColliderObstacle(GameObstacleHitChallengeVedIdov* ball, bool bNoRevive) {
    if (bFlying) return;
    killObj = engine::WeakRef<GameObstacleHitChallengeVedIdov>(ball);
    doDead(bNoRevive);
}

void GamePlayerChallengeVedIdov::doDead(bool bNoRevive) {
    if (!canRuning()) return;
    dead = true;
    M::bPause = true;
    engine::Tweens::kill(object());
    KVEventDispatcher::DispatchEventImm(MSG::GAME_OVER_CHALLENGE, GameEndData{true, false, numCoin, bNoRevive});
    RunFeedback::playSound("10003");
}

void GamePlayerChallengeVedIdov::onRevive() {
    if (!dead) return;
    if (GameObstacleHitChallengeVedIdov* k = killObj.get()) {
        SceneObject* o = k->object();
        k->doHurt(k->hp(), o->position(), nullptr);
    }
    auto list = reviveCanHurtEnemyList;
    for (auto& r : list) {
        if (GameObstacleHitChallengeVedIdov* b = r.get()) b->doHurt(b->hp(), b->object()->position(), nullptr);
    }
    RunFeedback::playSound("10054");
    hpNum = static_cast<int>(std::floor(static_cast<float>(M::getBaseHpNum()) * 0.3f));
    refreshHpNum();
    dead = false;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_RESUME_CHALLENGE);
}

void GamePlayerChallengeVedIdov::refreshHpNum() {
    SceneObject* n = numberScript.get();
    if (!n) return;
    if (auto* text = n->getComponent<engine::TextMesh>())
        text->text = std::to_string(hpNum);
    else if (auto* digits = n->getComponent<CustomNumberScript>())
        digits->numberValue = std::to_string(hpNum);
}

void GamePlayerChallengeVedIdov::refreshBulletPower() {
    // floor(ratio x atkNum x powerRatio(item "12") x row(base weapon).power): the HUD's power number.
    float ratio = VedIdovWeapons::atkRatio();
    int level = mItem::Inst ? mItem::Inst->getItemAmount("12") : 1;
    const auto* p = db::get_challenge_bullet_power_level_db(std::to_string(level));
    const auto* row = VedIdovWeapons::levelRow(M::bulletId);
    bulletPower = static_cast<int>(std::floor(ratio * static_cast<float>(atkNum) * (p ? p->basePowerRatio : 1.0f) *
                                              (row ? row->power : 1.0f)));
}

float GamePlayerChallengeVedIdov::getShootInterval() const {
    return VedIdovWeapons::interval(M::bulletId, bulletRateLevel);
}

float GamePlayerChallengeVedIdov::getShootRange() const {
    return VedIdovWeapons::range(M::bulletId, bulletRangeLevel);
}

std::string GamePlayerChallengeVedIdov::bulletPrefab(int id) const {
    const auto* row = VedIdovWeapons::levelRow(id);
    return row ? row->prefab : std::string();
}

void GamePlayerChallengeVedIdov::tryShoot() {
    if (bFlying || dead || bPauseShoot || M::bPause || !bulletPerfab) return;
    float now = RunUtil::now();
    if (now - lastShootTime < getShootInterval()) return;
    lastShootTime = now;
    if (bulletNum <= 0) return;
    VolleyShooter::Params p;
    p.shooter = object();
    p.carrier = object()->parent();
    p.bulletTemplate = bulletPerfab;
    p.bulletId = bulletId;
    p.power = VedIdovWeapons::volleyPower(atkNum, bulletId);
    p.range = getShootRange();
    p.fan = fan;
    p.poolKeyFamily = poolKeyFamily;
    p.dipFloor = 0.5f;
    VolleyShooter::fire(p, bulletNum);
}

void GamePlayerChallengeVedIdov::onBulletLevelChange(int weaponId) {
    if (std::find(bulletIdList.begin(), bulletIdList.end(), weaponId) == bulletIdList.end())
        bulletIdList.push_back(weaponId);
    // The other weapon kinds come with the arena hero's weapons.
    if (weaponId != 1 || M::getBulletLevel(1) <= 1) return;
    const auto* row = VedIdovWeapons::levelRow(1);
    if (!row) return;
    bulletNum = row->bulletNum;
    if (!row->bLast) return;
    bPauseShoot = true;
    ScenePool::clear(GameBullet::poolKey(poolKeyFamily, false, bulletId));
    engine::WeakRef<GamePlayerChallengeVedIdov> self(this);
    RunAssets::loadTemplate(row->prefab, 20, object(), [self](RunAssets::TemplatePtr t) {
        GamePlayerChallengeVedIdov* me = self.get();
        if (!me) return;
        if (t) me->bulletPerfab = t;
        me->bPauseShoot = false;
    });
}
