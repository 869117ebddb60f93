/*
 * Runs the life of one arena target, either a rolling trap ball or a boss. start decides what a
 * ball carries, collisions come in through onTriggerEnter and are sorted by layer, and most damage
 * goes through doHurt, which calls die once hit points run out. die pays out points and the
 * carried skill or weapon, while a boss also pauses the game until bossCycleStep moves the cycle
 * on and resumes it. Hit effects on loan from the pool are tracked per path, so that they can be
 * given back after a delay or on destruction.
 */
#include "modes/vedidov/GameObstacleHitChallengeVedIdov.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/services/VibrationSetting.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/GameFeijian.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

using engine::SceneObject;
using M = mgrChallengeVedIdovGame;

std::string GameObstacleHitChallengeVedIdov::iconTemplate(const std::string& key) {
    // The scene draws no flat pictures: a picture key is served by the template beside it.
    const std::string png = ".png";
    // "a.png" becomes "a.prefab". The strict size test leaves a key that is nothing but the
    // extension unchanged.
    if (key.size() > png.size() && key.compare(key.size() - png.size(), png.size(), png) == 0)
        return key.substr(0, key.size() - png.size()) + ".prefab";
    return key;
}

void GameObstacleHitChallengeVedIdov::start() {
    posZ = object()->position().z;
    bLoaded = true;
    if (SceneObject* hero = engine::Scene::instance().find("player"))
        playerRef =
            engine::WeakRef<GamePlayerChallengeVedIdov>(hero->getComponent<GamePlayerChallengeVedIdov>());
    // bBoss and bWeapon have to be set before start runs. A boss carries nothing and does not
    // spin, and the stage refreshes its text when it appears.
    if (bBoss) return;
    if (bWeapon)
        genWeapon();
    else
        genProp();
    if (SceneObject* ball = trapBallObj.get()) {
        tweenRotate = engine::SceneTweens::spin(ball, glm::vec3(1, 0, 0), 2.0f);
        tweenRotate->setTarget(ball);
    }
    refreshText();
}

void GameObstacleHitChallengeVedIdov::onDestroy() {
    engine::Tweens::kill(object());
    // The spin targets the inner ball and not this object, so the kill above does not cover it.
    if (tweenRotate) tweenRotate->kill(false);
    KVEventDispatcher::RemoveEvent(this);
    // Moved out first, so the loop walks a local copy that changes to the member can't disturb.
    auto effects = std::move(effectDictList);
    effectDictList.clear();
    for (auto& [path, list] : effects)
        for (auto& ref : list)
            if (SceneObject* e = ref.get()) EffectPool::putBack(0, path, e);
}

void GameObstacleHitChallengeVedIdov::genProp() {
    // The pick is an index from 0 and types count from 1; a result of -1 therefore becomes type 0,
    // which has no skill.
    propType = Tools::circleRandom(propTypeWeightList) + 1;
    // A type without a weighted row carries no skill.
    propId = propType > 0 ? M::randomSkillOfType(propType) : 0;
    const auto* row = db::get_challenge_mao_shan_prop_skill_db(propId);
    if (!row) return;
    showIcon(row->sceneIcon, addIconHolder.get(), 1);
    showIcon(row->sceneDescIcon, addNameHolder.get(), 1);
}

void GameObstacleHitChallengeVedIdov::genWeapon() {
    weaponId = Tools::random(1, 2);
    // Announced at spawn and written again in die(), because another carrier may have spawned in
    // between and the player must get the weapon shown on this one.
    M::weaponId = weaponId;
    showIcon(std::string(WEAPON_ICON) + std::to_string(weaponId) + ".png", addIconHolder.get(), 3);
}

void GameObstacleHitChallengeVedIdov::showIcon(const std::string& key, SceneObject* holder, float scale) {
    if (key.empty() || !holder) return;
    holder->setLocalScale(glm::vec3(scale));
    // The icon may finish loading after the holder is gone, so the holder is looked up again at
    // that moment.
    engine::WeakRef<SceneObject> at(holder);
    RunAssets::loadAndCreate(
        iconTemplate(key), 0, object(), [at]() { return at.get(); },
        [](SceneObject* icon) {
            if (icon) icon->setActive(true);
        });
}

void GameObstacleHitChallengeVedIdov::onTriggerEnter(engine::Collider& other) {
    // A finished target stays in the scene for a moment before it is destroyed, and contacts in
    // that time must not count.
    if (hp() <= 0 || M::bPause) return;
    SceneObject* o = other.object();
    glm::vec3 p = object()->position();
    std::string layer = engine::Layers::layerToName(o->layer());
    if (layer == "Player") {
        // Sent before the hero test because the hurt boxes share the Player layer and are not the
        // hero.
        sendBoxEvent(o, true);
        if (auto* hero = o->getComponent<GamePlayerChallengeVedIdov>()) {
            hero->doColliderObstacle(this, bBoss);
            VibrationSetting::vibrate("heavy");
            if (hero->bFlying) {
                // Bypasses doHurt, so this branch does not call die() and grants no points or
                // reward of its own; the target is hidden shortly after.
                setHp(0);
                engine::WeakRef<SceneObject> self(object());
                Timer::callLater(
                    0.1f,
                    [self]() {
                        if (SceneObject* s = self.get()) s->setActive(false);
                    },
                    object());
            }
        } else if (o->getComponent<GameFeijian>()) {
            // The flying sword kills it.
            doHurt(hp(), p, nullptr);
        }
    } else if (layer == "Bullet") {
        auto* bullet = o->getComponent<GameBulletChallenge>();
        if (!bullet) return;
        // Read before the bullet reacts, so the damage is what it carried on contact.
        int power = bullet->power;
        bool orb = bullet->bulletId == GameBulletChallenge::kOrbId;
        // Orbs fly through what they hit.
        if (!orb) bullet->doColliderObstacle();
        doHurt(power, p, bullet);
        // The target may have died in doHurt, but its destruction is put off by 0.1 s, so its
        // object and parent can still be used here.
        if (orb && bullet->bYouMingZhuBombEff)
            GameBulletChallenge::orbBlast(this, object()->parent(), p, power);
    } else if (layer == "PropNode") {
        auto* node = o->getComponent<GamePropNodeChallenge>();
        if (!node) return;
        int hurt = node->getHurtNum();
        // Kind 5 (the sword's node) hits at once like 1 and 2.
        if (node->propId == 5) {
            doHurt(hurt, p, nullptr);
            return;
        }
        // The damage callback may outlive the target, hence the weak reference; the hit position
        // stays the one at entry.
        engine::WeakRef<GameObstacleHitChallengeVedIdov> self(this);
        PropHurtBox::dealByKind(
            node->propId, hurt, object(),
            [self, p](int h) {
                if (auto* me = self.get()) me->doHurt(h, p, nullptr);
            },
            o);
    }
}

// Unlike entry, there is no check for pause or hit points, so a box also learns of an exit that
// happens while the game is paused.
void GameObstacleHitChallengeVedIdov::onTriggerExit(engine::Collider& other) {
    SceneObject* o = other.object();
    if (engine::Layers::layerToName(o->layer()) == "Player") sendBoxEvent(o, false);
}

void GameObstacleHitChallengeVedIdov::sendBoxEvent(SceneObject* o, bool enter) {
    const char* name = nullptr;
    if (o->getComponent<GamePropNodeTianLei>())
        name = enter ? GamePropNodeTianLei::MSG_ENTER : GamePropNodeTianLei::MSG_EXIT;
    else if (o->getComponent<GameReviveHurtBox>())
        name = enter ? GameReviveHurtBox::MSG_ENTER : GameReviveHurtBox::MSG_EXIT;
    else if (o->getComponent<GameFeiJianTriggerBox>())
        name = enter ? GameFeiJianTriggerBox::MSG_ENTER : GameFeiJianTriggerBox::MSG_EXIT;
    if (name) KVEventDispatcher::DispatchEventImm(name, this);
}

void GameObstacleHitChallengeVedIdov::doHurt(int hurtNum, const glm::vec3& p, GameBulletChallenge* bullet) {
    // Several hits can land before the object is gone; this keeps die(), and with it the reward,
    // to a single run.
    if (hp() <= 0 || dying_) return;
    setHp(hp() - hurtNum);
    if (bBoss) KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_MAO_SHAN_BOSS_HP_CHANGE_CHALLENGE, hp());
    // Limits effects and sound, not damage: five hits within 0.1 s all take hit points but show
    // one effect.
    if (RunUtil::throttle(lastPlayHitParticleTime, 0.1f)) {
        showHitEffect(p, bullet);
        if (bullet) {
            bullet->playDeadParticle();
            RunFeedback::playSound("10012");
        }
    }
    if (hp() <= 0) die(p);
}

void GameObstacleHitChallengeVedIdov::showHitEffect(const glm::vec3& p, GameBulletChallenge* bullet) {
    GamePlayerChallengeVedIdov* hero = playerRef.get();
    // The bullet's own id decides the effect when it is not 0; otherwise the super gun counts as
    // 4, and failing that the main weapon is used.
    int w = hero && hero->bSuperGun ? 4 : M::bulletId;
    if (bullet && bullet->bulletId != 0) w = bullet->bulletId;
    const auto* row = db::get_challenge_bullet_level_db(std::to_string(w), M::getBulletLevel(w));
    if (!row || row->hitEffPrefab.empty()) return;
    ++hitEffectsShown;
    std::string path = row->hitEffPrefab;
    engine::WeakRef<SceneObject> self(object());
    glm::vec3 at = p + glm::vec3(0, 0, 2);
    // The parent is asked for when the effect is placed, and a target destroyed by then yields
    // none.
    EffectPool::place(
        path, object(), [self]() { return self && self->isAlive() ? self->parent() : nullptr; },
        {at, false, true, 0},
        [self, path](SceneObject* eff) {
            SceneObject* me = self.get();
            if (auto* c = me ? me->getComponent<GameObstacleHitChallengeVedIdov>() : nullptr)
                c->addPoolBackEffect(0.5f, path, eff);
        });
}

void GameObstacleHitChallengeVedIdov::die(const glm::vec3&) {
    // Set before the events below, whose handlers could lead back into doHurt.
    dying_ = true;
    SceneObject* obj = object();
    glm::vec3 at = obj->position();
    SceneObject* parent = obj->parent();
    engine::WeakRef<SceneObject> self(obj);
    // Ends the roll, so a beaten boss can't be reported as escaped and a dead ball does not reach
    // its lane-end callback.
    engine::Tweens::kill(obj);
    obj->setActive(false);
    // Destruction waits so that the handlers called below, and the collision code that led here,
    // still have a live object.
    Timer::callLater(0.1f, [self]() {
        if (SceneObject* s = self.get()) s->destroy();
    });
    RunFeedback::playSound("10010");
    KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_OBSTACLE_ITEM_DEAD_CHALLENGE, this);
    if (bBoss) {
        // Has to come before the cycle step, which changes curBossScore: a boss worth 20 pays 20
        // points and 20 score.
        M::addRoleLevelPoint(M::curBossScore);
        M::changeScore(M::curBossScore);
        KVEventDispatcher::DispatchEventImm(MSG::GAME_PAUSE_CHALLENGE);
        // Both branches must end in bossCycleStep, since that is what resumes the game paused
        // above.
        if (openAfterBossPick)
            openAfterBossPick([] { bossCycleStep(); });
        else
            bossCycleStep();
    } else {
        if (bWeapon) {
            // The weapon id is stored before the event, so that the squad built from it gets the
            // right one.
            M::weaponId = weaponId;
            KVEventDispatcher::DispatchEvent(BASE_MSG::GAME_MAO_SHAN_ADD_WEAPON_CHALLENGE, false);
        } else {
            M::addPropSkill(propId);
        }
        M::addRoleLevelPoint(1);
        M::changeScore(1);
        KVEventDispatcher::DispatchEventImm(BASE_MSG::MSG_MAO_SHAN_OBSTACLE_ITEM_DEAD_CHALLENGE, this);
    }
    engine::WeakRef<SceneObject> holder(parent);
    std::string path = DIE_EFFECT;
    EffectPool::show(
        path, parent, [holder]() { return holder.get(); }, {at + glm::vec3(0, 1, 0), false, true, 2}, 1.3f);
    KVEventDispatcher::DispatchEventImm(MSG::GAME_ShAKE_CAMERA);
}

// Static, because the stage also calls it when there is no boss object. The index wraps, so with 3
// rows 2 goes to 0, and an empty table stays at 0.
void GameObstacleHitChallengeVedIdov::bossCycleStep() {
    const auto* map = db::get_challenge_mao_shan_boss_db_map();
    int rows = map ? static_cast<int>(map->size()) : 0;
    M::bossIdx += 1;
    if (M::bossIdx >= rows) M::bossIdx = 0;
    M::changeBossScore();
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_DEFEAT_MAO_SHAN_BOSS_CHALLENGE);
    KVEventDispatcher::DispatchEventImm(MSG::GAME_RESUME_CHALLENGE);
}

void GameObstacleHitChallengeVedIdov::bossPlayMoveAni() {
    if (SceneObject* b = bossObj.get()) RunUtil::playAnim(b, "move");
}

void GameObstacleHitChallengeVedIdov::addPoolBackEffect(float dur, const std::string& path,
                                                        SceneObject* item) {
    if (!item) return;
    effectDictList[path].emplace_back(item);
    tryPoolBack(dur, path, item);
}

void GameObstacleHitChallengeVedIdov::tryPoolBack(float dur, const std::string& path, SceneObject* item) {
    engine::WeakRef<SceneObject> ref(item);
    auto back = [this, path, ref]() {
        auto& list = effectDictList[path];
        // The entry leaves the list before the effect returns to the pool; otherwise onDestroy
        // could put it back a second time.
        std::erase_if(list, [&](const auto& r) { return !r || r.get() == ref.get(); });
        if (SceneObject* e = ref.get()) EffectPool::putBack(0, path, e);
    };
    if (dur <= 0) {
        back();
        return;
    }
    // Owned by the ball: once it is gone its destruction has put the effect back already.
    Timer::callLater(dur, back, object());
}

void GameObstacleHitChallengeVedIdov::testUpdate(bool bVisible) {
    // Leaves a dead target hidden and one that has not started untouched.
    if (hp() > 0 && bLoaded) object()->setActive(bVisible);
}
