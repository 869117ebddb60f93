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
#include "framework/data/db.h"
#include "modes/challenge/RoleLooks.h"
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

// The table is keyed by text, hence the conversion. A level without a row gives null, which the
// callers must handle: addRoundEff hands it on to ringOf, the others test it first.
const db::challenge_mao_shan_role_level_up_atk_level_db* levelRow(int level) {
    return db::get_challenge_mao_shan_role_level_up_atk_level_db(std::to_string(level));
}

}  // namespace

// The clip goes to the model standing in roleObject now; one that arrives later is started by
// loadRoleModel's callback.
void GamePlayerChallengeVedIdov::playRoleMoveAni() { RunUtil::playAnim(roleObject.get(), "move"); }

void GamePlayerChallengeVedIdov::playRoleIdleAni() { RunUtil::playAnim(roleObject.get(), "idle"); }

void GamePlayerChallengeVedIdov::playRoleAtkAni() { RunUtil::playAnim(roleObject.get(), "atk"); }

void GamePlayerChallengeVedIdov::tryPoolBack(float dur, const std::string& path, SceneObject* item) {
    EffectPool::putBack(dur, path, item, this);
}

void GamePlayerChallengeVedIdov::playAddEffect(int effId) { HeroWords::add(object(), effId, "10016", 8); }

void GamePlayerChallengeVedIdov::playReduceEffect(int effId) { HeroWords::reduce(object(), effId); }

// Same offset and settings as playEffect2; the two differ only in the effect's name.
void GamePlayerChallengeVedIdov::playEffect1() {
    HeroWords::show(object(), HeroWords::fx("fx_role_men_zengyi"), glm::vec3(0, 0.5f, 0), 0, 1);
}

void GamePlayerChallengeVedIdov::playEffect2() {
    HeroWords::show(object(), HeroWords::fx("fx_role_men_jianyi"), glm::vec3(0, 0.5f, 0), 0, 1);
}

void GamePlayerChallengeVedIdov::refreshRoleShape() {
    const auto* row = M::getCurrRoleLvData();
    // No row for these points: the model stays as it is.
    if (!row) return;
    // Scale 0 means "leave the size alone", because loadRoleModel applies only a scale above 0. A
    // row scale of 1.5 is therefore used on the wrong way, while the ordinary model keeps its
    // prefab's size.
    bool wrong = M::bWrongWay;
    loadRoleModel(wrong ? row->wrongWayPrefab : row->challengePrefab, wrong ? row->wrongPrefabScale : 0, false);
}

// Chooses the model by the level's row, where refreshRoleShape goes by the row the manager finds
// for the points.
void GamePlayerChallengeVedIdov::onWrongWayStart() {
    // The level the hero last saw (0 before any level change).
    const auto* row = levelRow(roleLevel);
    if (!row) return;
    loadRoleModel(row->wrongWayPrefab, row->wrongPrefabScale, row->bWrongPrefabFilpY);
}

// Both model changes, by level and by way, come through here with the same request counter and the
// same roleObject slot. The scale and turn are applied in the callback because the model does not
// exist until its load is done.
void GamePlayerChallengeVedIdov::loadRoleModel(const std::string& path, float scale, bool flip) {
    engine::WeakRef<GamePlayerChallengeVedIdov> self(this);
    RoleLooks::loadModel(this, path, &shapeRequest_, &roleObject, [self, scale, flip](SceneObject* model) {
        // The load can outlast the hero, so the callback reaches it through a weak reference.
        GamePlayerChallengeVedIdov* me = self.get();
        if (!me) return;
        if (scale > 0) model->setLocalScale(glm::vec3(scale));
        if (flip) model->setLocalEulerAngles(glm::vec3(0, 180, 0));
        // Before the start pick closes the model is not set moving, and during sword flight
        // onRightWayStart has chosen idle instead.
        if (M::bStart && !me->bYuJianFlying) me->playRoleMoveAni();
    });
}

void GamePlayerChallengeVedIdov::addRoundEff() {
    RoleLooks::addRing(this, RoleLooks::ringOf(levelRow(M::roleLevel), M::bRightWay, M::bWrongWay), &roundEff);
}

// A level without a row still calls for the pendant, only with an empty background effect. The
// loading flag lives in the hero, so it lasts from one call to the next.
void GamePlayerChallengeVedIdov::addGuaJian() {
    const auto* row = levelRow(M::roleLevel);
    RoleLooks::wearPendant(this, guaJianRoot.get(), M::roleLevel, row ? row->rightWayGuaJianBgEff : std::string(),
                           &guaJianLoading_);
}

void GamePlayerChallengeVedIdov::onRoleLevelChanged() {
    const auto* row = levelRow(M::roleLevel);
    // Stored for onWrongWayStart, which chooses the demon model by this copy and not by the
    // manager's level.
    roleLevel = M::roleLevel;
    refreshRoleShape();
    // A level without a row keeps its ring; the effects of the change still show.
    if (row) {
        // The old ring is destroyed and its slot emptied before addRoundEff asks for the new one;
        // otherwise the old ring could stay beside it with nothing pointing to it.
        if (SceneObject* ring = roundEff.get()) ring->destroyImmediate();
        roundEff.reset();
        addRoundEff();
    }
    // Depends on the way alone: the pendant is refreshed even for a level without a row.
    if (M::bRightWay) addGuaJian();
    if (row) {
        engine::WeakRef<GamePlayerChallengeVedIdov> self(this);
        RoleLooks::placeEffect(this, M::bWrongWay ? row->wrongWayUpgradeEffPrefab : row->upgradeEffPrefab, 3.2f,
                               1.5f, [self](SceneObject* eff) {
                                   if (GamePlayerChallengeVedIdov* me = self.get()) me->upgradeEff.reset(eff);
                               });
    }
    RoleLooks::placeEffect(this, HeroWords::fx("fx_shengji_01"), 0, 1.5f);
    RunFeedback::playSound("10045");
    // The power has not changed here; it is sent again as it stands, with bChangeNumAtOnce false
    // where the super gun sends true.
    GamePlayerAddPowerData data;
    data.allPower = bulletPower;
    data.hitPos = glm::vec3(0);
    data.camera = mainCamera.get();
    data.bChangeNumAtOnce = false;
    KVEventDispatcher::DispatchEventImm(MSG::GAME_BULLET_POWER_CHANGE_CHALLENGE, data);
}

// Starts five loads at once and places each member as it arrives. squadLoads_ counts the loads
// still open and squadGeneration_ tells this squad's loads from those of a squad already removed.
void GamePlayerChallengeVedIdov::addWeaponSquad() {
    // A squad standing or still loading while its time runs: nothing more.
    if (M::weaponCountDownTime > 0 && (!weaponList.empty() || squadLoading())) return;
    const auto* row = db::get_challenge_mao_shan_weapon_db(std::to_string(M::weaponId));
    if (!row || row->prefabFollow.empty()) return;
    // Taken once and compared in both callbacks. If it is 3 here and a removal raises it to 4,
    // members asked for under 3 get no parent and are not added to the list.
    int generation = squadGeneration_;
    engine::WeakRef<GamePlayerChallengeVedIdov> self(this);
    for (int idx = 0; idx < 5; ++idx) {
        // Counted before the call, so a load that finishes inside it still finds its own count to
        // take off; counted after, the clamp at 0 would leave one too many.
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
                // A late load from a removed squad must leave before the count below, which may by
                // now belong to a newer squad.
                if (!me || me->squadGeneration_ != generation) return;
                // Taken off before the null check, because a failed load is finished too;
                // otherwise the count would never come back to 0.
                me->squadLoads_ = std::max(0, me->squadLoads_ - 1);
                if (!member) return;
                // The place comes from the index, so members stand in the right order however
                // their loads finish.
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
    // The count can drop to 0 at once, since the outdated loads return before they reach it.
    squadLoads_ = 0;
    if (weaponList.empty()) return;
    // Moved out first, so weaponList is already empty while the old members are still jumping away
    // and a new squad is not held back by them.
    auto list = std::move(weaponList);
    weaponList.clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        GameFollowerVedIdovWeaponChallenge* f = it->get();
        // A member destroyed in some other way leaves an empty reference here.
        if (!f) continue;
        f->dead = true;
        SceneObject* o = f->object();
        // The jump takes an offset, so the member's present place is subtracted from the common
        // goal (-2, 4, 0). From (1, 1, 1) the offset is (-3, 3, -1), and wherever they stood, all
        // end at the same point.
        auto jump = engine::SceneTweens::localJumpBy(o, glm::vec3(-2, 4, 0) - o->localPosition(), 3, 1, 1);
        // The member may be destroyed before the jump ends, so the callback holds it weakly.
        engine::WeakRef<SceneObject> ref(o);
        jump->onComplete([ref]() {
            if (SceneObject* m = ref.get()) m->destroy();
        });
    }
}
