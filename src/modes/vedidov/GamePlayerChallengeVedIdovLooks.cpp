// The arena hero's looks (role model by level and way, demon form, ring, level-up effects, pendant,
// animations, word effects) and its timed weapon squad.
#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "modes/challenge/GameGuaJianChallenge.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/HeroWords.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunFollower.h"
#include "modes/shared/RunUtil.h"
#include "modes/vedidov/GameFollowerVedIdovWeaponChallenge.h"
#include "modes/vedidov/GamePlayerChallengeVedIdov.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

using engine::SceneObject;
using M = mgrChallengeVedIdovGame;

namespace {

const db::challenge_mao_shan_role_level_up_atk_level_db* levelRow(int level) {
    return db::get_challenge_mao_shan_role_level_up_atk_level_db(std::to_string(level));
}

}  // namespace

void GamePlayerChallengeVedIdov::playRoleMoveAni() { RunUtil::playAnim(roleObject.get(), "move"); }

void GamePlayerChallengeVedIdov::playRoleIdleAni() { RunUtil::playAnim(roleObject.get(), "idle"); }

void GamePlayerChallengeVedIdov::playRoleAtkAni() { RunUtil::playAnim(roleObject.get(), "atk"); }

void GamePlayerChallengeVedIdov::tryPoolBack(float dur, const std::string& path, SceneObject* item) {
    EffectPool::putBack(dur, path, item, this);
}

void GamePlayerChallengeVedIdov::playAddEffect(int effId) { HeroWords::add(object(), effId, "10016", 8); }

void GamePlayerChallengeVedIdov::playReduceEffect(int effId) { HeroWords::reduce(object(), effId); }

void GamePlayerChallengeVedIdov::playEffect1() {
    HeroWords::show(object(), HeroWords::fx("fx_role_men_zengyi"), glm::vec3(0, 0.5f, 0), 0, 1);
}

void GamePlayerChallengeVedIdov::playEffect2() {
    HeroWords::show(object(), HeroWords::fx("fx_role_men_jianyi"), glm::vec3(0, 0.5f, 0), 0, 1);
}

void GamePlayerChallengeVedIdov::placeEffect(const std::string& path, float up, float seconds,
                                             std::function<void(SceneObject*)> done) {
    if (path.empty()) return;
    engine::WeakRef<GamePlayerChallengeVedIdov> self(this);
    RunAssets::loadAndCreate(
        path, 0, this, [self]() { return self ? self->object() : nullptr; },
        [self, up, seconds, done](SceneObject* eff) {
            GamePlayerChallengeVedIdov* me = self.get();
            if (!eff || !me) return;
            eff->setPosition(me->object()->position() + glm::vec3(0, up, 0));
            // Each effect goes after its own time, whatever was shown after it.
            if (seconds > 0) {
                engine::WeakRef<SceneObject> ref(eff);
                Timer::callLater(
                    seconds,
                    [ref]() {
                        if (SceneObject* e = ref.get()) {
                            e->setParent(nullptr, true);
                            e->destroyImmediate();
                        }
                    },
                    me);
            }
            if (done) done(eff);
        });
}

void GamePlayerChallengeVedIdov::refreshRoleShape() {
    const auto* row = M::getCurrRoleLvData();
    // No row for these points: the model stays as it is.
    if (!row) return;
    bool wrong = M::bWrongWay;
    loadRoleModel(wrong ? row->wrongWayPrefab : row->challengePrefab, wrong ? row->wrongPrefabScale : 0, false);
}

void GamePlayerChallengeVedIdov::onWrongWayStart() {
    // The level the hero last saw (0 before any level change).
    const auto* row = levelRow(roleLevel);
    if (!row) return;
    loadRoleModel(row->wrongWayPrefab, row->wrongPrefabScale, row->bWrongPrefabFilpY);
}

void GamePlayerChallengeVedIdov::loadRoleModel(const std::string& path, float scale, bool flip) {
    if (path.empty()) return;
    // Only the latest request shows: an earlier model arriving late is dropped.
    int request = ++shapeRequest_;
    engine::WeakRef<GamePlayerChallengeVedIdov> self(this);
    RunAssets::loadAndCreate(
        path, 0, this, [self]() { return self ? self->object() : nullptr; },
        [self, request, scale, flip](SceneObject* model) {
            GamePlayerChallengeVedIdov* me = self.get();
            if (!model || !me) return;
            if (request != me->shapeRequest_) {
                model->destroyImmediate();
                return;
            }
            if (SceneObject* old = me->roleObject.get()) old->destroyImmediate();
            me->roleObject.reset(model);
            RunUtil::giveChildCollidersOwnBodies(me->object());
            if (scale > 0) model->setLocalScale(glm::vec3(scale));
            if (flip) model->setLocalEulerAngles(glm::vec3(0, 180, 0));
            if (M::bStart && !me->bYuJianFlying) me->playRoleMoveAni();
        });
}

void GamePlayerChallengeVedIdov::addRoundEff() {
    const auto* row = levelRow(M::roleLevel);
    // No ring for this level, whichever the way.
    if (!row || row->roundEffPrefab.empty()) return;
    const std::string& path = M::bRightWay   ? row->rightRoundEffPrefab
                              : M::bWrongWay ? row->wrongRoundEffPrefab
                                             : row->roundEffPrefab;
    engine::WeakRef<GamePlayerChallengeVedIdov> self(this);
    placeEffect(path, 1.1f, 0, [self](SceneObject* ring) {
        GamePlayerChallengeVedIdov* me = self.get();
        if (!me) return;
        // A ring asked for twice before it came: the last one stays.
        if (SceneObject* old = me->roundEff.get()) old->destroyImmediate();
        me->roundEff.reset(ring);
    });
}

void GamePlayerChallengeVedIdov::addGuaJian() {
    SceneObject* root = guaJianRoot.get();
    if (!root) return;
    root->setActive(true);
    int level = M::roleLevel;
    auto renew = [level](GameGuaJianChallenge* g) {
        if (!g) return;
        if (level > 1) g->showLightEff();
        const auto* row = levelRow(level);
        SceneObject* bg = g->bgEffRoot.get();
        if (row && !row->rightWayGuaJianBgEff.empty() && bg)
            RunAssets::loadAndCreate(
                row->rightWayGuaJianBgEff, 0, g, [ref = engine::WeakRef<SceneObject>(bg)]() { return ref.get(); },
                [](SceneObject*) {});
    };
    if (root->childCount() > 0) {
        GameGuaJianChallenge* g = root->child(0)->getComponent<GameGuaJianChallenge>();
        if (g) g->cleanBgEff();
        renew(g);
        return;
    }
    // Made once: a second level change while it loads waits for the same pendant.
    if (guaJianLoading_) return;
    guaJianLoading_ = true;
    engine::WeakRef<GamePlayerChallengeVedIdov> self(this);
    RunAssets::loadAndCreate(
        GameGuaJianChallenge::kPrefab, 0, this, [self]() { return self ? self->guaJianRoot.get() : nullptr; },
        [self, renew](SceneObject* pendant) {
            GamePlayerChallengeVedIdov* me = self.get();
            if (!me) return;
            me->guaJianLoading_ = false;
            if (pendant) renew(pendant->getComponent<GameGuaJianChallenge>());
        });
}

void GamePlayerChallengeVedIdov::onRoleLevelChanged() {
    const auto* row = levelRow(M::roleLevel);
    roleLevel = M::roleLevel;
    refreshRoleShape();
    // A level without a row keeps its ring; the effects of the change still show.
    if (row) {
        if (SceneObject* ring = roundEff.get()) ring->destroyImmediate();
        roundEff.reset();
        addRoundEff();
    }
    if (M::bRightWay) addGuaJian();
    if (row) {
        engine::WeakRef<GamePlayerChallengeVedIdov> self(this);
        placeEffect(M::bWrongWay ? row->wrongWayUpgradeEffPrefab : row->upgradeEffPrefab, 3.2f, 1.5f,
                    [self](SceneObject* eff) {
                        if (GamePlayerChallengeVedIdov* me = self.get()) me->upgradeEff.reset(eff);
                    });
    }
    placeEffect(HeroWords::fx("fx_shengji_01"), 0, 1.5f);
    RunFeedback::playSound("10045");
    GamePlayerAddPowerData data;
    data.allPower = bulletPower;
    data.hitPos = glm::vec3(0);
    data.camera = mainCamera.get();
    data.bChangeNumAtOnce = false;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_BULLET_POWER_CHANGE_CHALLENGE, data);
}

void GamePlayerChallengeVedIdov::addWeaponSquad() {
    // A squad standing or still loading while its time runs: nothing more.
    if (M::weaponCountDownTime > 0 && (!weaponList.empty() || squadLoading())) return;
    const auto* row = db::get_challenge_mao_shan_weapon_db(std::to_string(M::weaponId));
    if (!row || row->prefabFollow.empty()) return;
    int generation = squadGeneration_;
    engine::WeakRef<GamePlayerChallengeVedIdov> self(this);
    for (int idx = 0; idx < 5; ++idx) {
        ++squadLoads_;
        RunAssets::loadAndCreate(
            row->prefabFollow, 20, this,
            [self, generation]() -> SceneObject* {
                GamePlayerChallengeVedIdov* me = self.get();
                // Removed while it loaded: this member never stands.
                return me && me->squadGeneration_ == generation ? me->object() : nullptr;
            },
            [self, generation, idx](SceneObject* member) {
                GamePlayerChallengeVedIdov* me = self.get();
                if (!me || me->squadGeneration_ != generation) return;
                me->squadLoads_ = std::max(0, me->squadLoads_ - 1);
                if (!member) return;
                member->setLocalPosition(glm::vec3(RunFollower::slotX(idx), 1, 1));
                if (auto* f = member->getComponent<GameFollowerVedIdovWeaponChallenge>())
                    me->weaponList.emplace_back(f);
                else
                    member->destroy();  // not a squad member: it could never be removed
            });
    }
}

void GamePlayerChallengeVedIdov::removeWeaponSquad() {
    // Members still loading are dropped when they come.
    ++squadGeneration_;
    squadLoads_ = 0;
    if (weaponList.empty()) return;
    auto list = std::move(weaponList);
    weaponList.clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        GameFollowerVedIdovWeaponChallenge* f = it->get();
        if (!f) continue;
        f->dead = true;
        SceneObject* o = f->object();
        auto jump = engine::SceneTweens::localJumpBy(o, glm::vec3(-2, 4, 0) - o->localPosition(), 3, 1, 1);
        engine::WeakRef<SceneObject> ref(o);
        jump->onComplete([ref]() {
            if (SceneObject* m = ref.get()) m->destroy();
        });
    }
}
