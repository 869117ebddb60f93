// The challenge hero's looks (model, name plate, ring, pendant, word effects), role level changes, the
// revive and the two ways.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "modes/challenge/GameGuaJianChallenge.h"
#include "modes/challenge/GameObstacleHitChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/RoleLooks.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/GamePlayerAddPowerData.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"

using engine::SceneObject;

namespace {

const char* kFx = "Assets/Artist/effect/prefab/";

// Builds the full prefab path from a bare name: "fx_shengji_01" becomes
// "Assets/Artist/effect/prefab/fx_shengji_01.prefab".
std::string fx(const std::string& name) { return kFx + name + ".prefab"; }

// Rows are keyed by the level written as a decimal string. The result may be null, so callers test
// it before reading a field.
const db::challenge_role_level_up_db* levelRow(int level) {
    return db::get_challenge_role_level_up_db(std::to_string(level));
}

}  // namespace

void GamePlayerChallenge::playRoleMoveAni() { RunUtil::playAnim(roleObject.get(), "move"); }

void GamePlayerChallenge::playRoleIdleAni() { RunUtil::playAnim(roleObject.get(), "idle"); }

void GamePlayerChallenge::playRoleAtkAni() { RunUtil::playAnim(roleObject.get(), "atk"); }

void GamePlayerChallenge::tryPoolBack(float dur, const std::string& path, SceneObject* item) {
    EffectPool::putBack(dur, path, item, this);
}

void GamePlayerChallenge::showPooled(const std::string& path, const glm::vec3& localPos, float scale,
                                     float seconds) {
    // Held weakly because the parent is asked for through a callback: once the hero is gone, the
    // callback answers null instead of touching a dead object.
    engine::WeakRef<GamePlayerChallenge> self(this);
    EffectPool::show(
        path, this, [self]() { return self ? self->object() : nullptr; }, {localPos, true, false, scale},
        seconds);
}

void GamePlayerChallenge::placeEffect(const std::string& path, float up, float seconds,
                                      std::function<void(SceneObject*)> done) {
    RoleLooks::placeEffect(this, path, up, seconds, std::move(done));
}

namespace {
// The gate words show low behind the hero, under him on the screen: over his head they hid the road
// ahead, where the walls and enemies come from.
const glm::vec3 kWordAt(0, 1.2f, 2.0f);
}  // namespace

// Ids 1 to 8 pick the word at effId - 1, so 3 shows "fx_word_gjfwts". An id outside that range
// shows no word, but the sound and the glow still play.
void GamePlayerChallenge::playAddEffect(int effId) {
    static const char* words[] = {"fx_word_gsts", "fx_word_ddzj",  "fx_word_gjfwts", "fx_word_smzts",
                                  "fx_word_wlts", "fx_word_gjlts", "fx_word_dhts",   "fx_word_fscx"};
    lastWordEffect = effId;
    if (effId >= 1 && effId <= 8) showPooled(fx(words[effId - 1]), kWordAt, 1.8f, 1.2f);
    RunFeedback::playSound("10016");
    showPooled(fx("fx_role_men_zengyi"), glm::vec3(0, 0.5f, 0), 0, 1);
}

void GamePlayerChallenge::playReduceEffect(int effId) {
    static const char* words[] = {"fx_word_gsjd", "fx_word_gjfwjd"};
    // Stored negated, so the sign tells a reduction from a gain: playReduceEffect(2) leaves -2
    // where playAddEffect(2) leaves 2.
    lastWordEffect = -effId;
    if (effId >= 1 && effId <= 2) showPooled(fx(words[effId - 1]), kWordAt, 1.8f, 1.2f);
    RunFeedback::playSound("10017");
    showPooled(fx("fx_role_men_jianyi"), glm::vec3(0, 0.5f, 0), 0, 1);
}

void GamePlayerChallenge::refreshRoleShape() { loadRoleModel(mgrChallengeGame::getCurrRoleLvData()); }

// A null row or an empty path returns before a request is made, so the current model stays. The
// way and the row's values are copied now and travel with the request, so a model that arrives
// late is dressed for the way it was requested for.
void GamePlayerChallenge::loadRoleModel(const db::challenge_role_level_up_db* row) {
    if (!row) return;
    bool wrong = mgrChallengeGame::bWrongWay;
    const std::string& path = wrong ? row->wrongWayPrefab : row->challengePrefab;
    if (path.empty()) return;
    float scale = row->wrongPrefabScale;
    bool flip = row->bWrongPrefabFilpY;
    engine::WeakRef<GamePlayerChallenge> self(this);
    RoleLooks::loadModel(this, path, &shapeRequest_, &roleObject,
                         [self, wrong, scale, flip](SceneObject* model) {
                             GamePlayerChallenge* me = self.get();
                             if (!me) return;
                             if (wrong) {
                                 // A scale of 0 or less in the row leaves the model at the size it
                                 // came with.
                                 if (scale > 0) model->setLocalScale(glm::vec3(scale));
                                 if (flip) model->setLocalEulerAngles(glm::vec3(0, 180, 0));
                             }
                             // A hero riding the sword must not start running on it, and before
                             // the start there is nothing to run for, so in both cases the new
                             // model gets no move animation here.
                             if (mgrChallengeGame::bStart && !me->bYuJianFlying) me->playRoleMoveAni();
                             // The name plate: the level's on the right way, the demon's on the wrong way.
                             SceneObject* plate = model->findChild(wrong ? "nameParent" : "levelNameParent");
                             if (plate && wrong) {
                                 if (SceneObject* sprite = plate->findChild("nameSprite")) {
                                     sprite->setActive(true);
                                     sprite->setLocalEulerAngles(glm::vec3(0));
                                 }
                             }
                             // Each model brings its own plate, so the switch from "level04" to
                             // "jinxian" has to be repeated for every model that loads after
                             // bJinXian is set.
                             if (plate && me->bJinXian) {
                                 if (SceneObject* l4 = plate->findChild("level04")) l4->setActive(false);
                                 if (SceneObject* jx = plate->findChild("jinxian")) jx->setActive(true);
                             }
                         });
}

// Does not take off a ring that is already there; onRoleLevelChanged destroys the old one and
// clears roundEff first.
void GamePlayerChallenge::addRoundEff() {
    RoleLooks::addRing(this,
                       RoleLooks::ringOf(levelRow(mgrChallengeGame::roleLevel), mgrChallengeGame::bRightWay,
                                         mgrChallengeGame::bWrongWay),
                       &roundEff);
}

void GamePlayerChallenge::addGuaJian() {
    int level = mgrChallengeGame::roleLevel;
    const auto* row = levelRow(level);
    // A missing row passes an empty effect path instead of dereferencing null.
    RoleLooks::wearPendant(this, guaJianRoot.get(), level, row ? row->rightWayGuaJianBgEff : std::string(),
                           &guaJianLoading_);
}

// Takes over the level from mgrChallengeGame and applies its row: hit points and attack level
// first, then the looks, then the event. If the row is missing, roleLevel has already changed but
// nothing else happens.
void GamePlayerChallenge::onRoleLevelChanged() {
    roleLevel = mgrChallengeGame::roleLevel;
    const auto* row = levelRow(roleLevel);
    if (!row) {
        engine::Log::error(engine::str("challenge_role_level_up_db has no row ", roleLevel));
        return;
    }
    // Must be read before the attack level is raised below, since the event at the end reports the
    // power from before this level.
    int powerBefore = bulletPower;
    addHpNum(row->addHp);
    mgrChallengeGame::addRoleAtkLevel(row->addRoleAtkLevel);
    refreshRoleShape();
    // Destroyed at once, not at some later point, so that the old ring and the new one never hang
    // on the hero together.
    if (SceneObject* ring = roundEff.get()) ring->destroyImmediate();
    roundEff.reset();
    addRoundEff();
    if (mgrChallengeGame::bRightWay) addGuaJian();
    engine::WeakRef<GamePlayerChallenge> self(this);
    placeEffect(mgrChallengeGame::bWrongWay ? row->wrongWayUpgradeEffPrefab : row->upgradeEffPrefab, 3.2f,
                1.5f, [self](SceneObject* eff) {
                    // The effect is handed over through a callback, by which time the hero may be
                    // gone, hence the weak reference.
                    if (GamePlayerChallenge* me = self.get()) me->upgradeEff.reset(eff);
                });
    placeEffect(fx("fx_shengji_01"), 0, 1.5f);
    RunFeedback::playSound("10045");
    GamePlayerAddPowerData data;
    data.allPower = powerBefore;
    data.camera = mainCamera.get();
    KVEventDispatcher::DispatchEventImm(MSG::GAME_BULLET_POWER_CHANGE_CHALLENGE, data);
}

// Strikes the killer, then the enemies in the revive area, and restores hit points right away, but
// dead is cleared only two seconds later. Until then canRuning stays false, so the hero has its
// hit points back while the run still stands.
void GamePlayerChallenge::onRevive() {
    showPooled(fx("fx_word_bsbm"), glm::vec3(0, 4, 0), 0, 3);
    showPooled(fx("fx_skill_revive_01"), glm::vec3(0), 0, 3);
    if (GameObstacleHitChallenge* killer = killObj.get()) {
        glm::vec3 at = killer->object()->position();
        // A boss survives with a loss of 40 percent of its original hit points: with 1000 it takes
        // floor(1000 x 0.4) = 400. Another killer takes damage equal to all the hit points it has
        // left.
        if (killer->bBigBoss || killer->bSmallBoss) {
            // The carrier ends 4 units from the boss along z and the hero slides back to local x
            // 0. Both take one second, so they are done before the run resumes after two.
            if (SceneObject* carrier = object()->parent())
                engine::SceneTweens::move(carrier, at + glm::vec3(0, 0, 4), 1)->setEase(engine::Ease::Linear);
            engine::SceneTweens::localMoveX(object(), 0, 1)->setEase(engine::Ease::Linear);
            killer->doHurt(static_cast<int>(std::floor(static_cast<float>(killer->getOriHp()) * 0.4f)), at,
                           nullptr);
        } else {
            killer->doHurt(killer->hp(), at, nullptr);
        }
    }
    // Struck once: a later death by a wall does not pull the hero back to this killer.
    killObj.reset();
    // Works on a copy, because an enemy struck down here may be taken off the member list while
    // the loop is running.
    auto inArea = reviveCanHurtEnemyList;
    for (auto& ref : inArea)
        if (GameObstacleHitChallenge* e = ref.get()) e->doHurt(e->hp(), e->object()->position(), nullptr);
    RunFeedback::playSound("10054");
    // At least 1: a hero revived with nothing would stand dead on the road.
    hpNum = std::max(
        1, static_cast<int>(std::floor(static_cast<float>(mgrChallengeGame::getBaseHpNum()) * 0.3f)));
    refreshHpNum();
    engine::WeakRef<GamePlayerChallenge> self(this);
    Timer::callLater(
        2.0f,
        [self]() {
            GamePlayerChallenge* me = self.get();
            if (!me) return;
            // The order counts: the hero is alive before its weapons are revived, and the resume
            // event goes out last, so its listeners meet a hero that is ready.
            me->dead = false;
            me->reviveWeapons();
            KVEventDispatcher::DispatchEventImm(MSG::GAME_RESUME_CHALLENGE);
        },
        this);
}

void GamePlayerChallenge::onWrongWay() {
    // The hero's own level row: the level it last took, not the points reached since.
    loadRoleModel(levelRow(roleLevel));
    mgrChallengeGame::addRoleAtkLevel(5);
    // The new model and the attack levels apply to every wrong way; the companion from here on
    // belongs to easter egg stage 1002 alone.
    if (!(mgrChallengeGame::bEasterEgg && mgrChallengeGame::curEasterEggStageId == 1002)) return;
    const auto* npc = db::get_help_npc_db("4");
    if (!npc || npc->rolePath.empty()) return;
    engine::WeakRef<GamePlayerChallenge> self(this);
    RunAssets::loadAndCreate(
        npc->rolePath, 0, this, [self]() { return self ? self->easterEggNvYaoRoot.get() : nullptr; },
        [self](SceneObject* companion) {
            GamePlayerChallenge* me = self.get();
            if (!companion || !me) return;
            companion->setLocalScale(glm::vec3(1.5f));
            companion->lookAt(me->object()->position());
            if (!RunUtil::playAnim(companion, "move")) engine::Log::info("----------------NoAnimator");
        });
}

void GamePlayerChallenge::onRightWay() {
    bYuJianFlying = true;
    // Each of the six weapon ids gets one addBulletLevel call.
    for (int id = 1; id <= 6; ++id) mgrChallengeGame::addBulletLevel(id, false);
    if (SceneObject* sword = feijian.get()) {
        // Collider off and scale 0 come before setActive, so the sword never appears at full size
        // or touches anything as it shows up. It then grows to 0.5 within half a second.
        if (auto* c = sword->getComponentInChildren<engine::Collider>(true)) c->setEnabled(false);
        sword->setLocalScale(glm::vec3(0));
        sword->setActive(true);
        engine::SceneTweens::scale(sword, 0.5f, 0.5f);
    }
    // Half a unit up on the sword, in the carrier's frame.
    SceneObject* obj = object();
    // The target is relative to the present height: from local y 0 the hero rises to 0.5 in a
    // tenth of a second.
    engine::SceneTweens::localMoveAxis(obj, 1, obj->localPosition().y + 0.5f, 0.1f);
    playRoleIdleAni();
    // At level 0 the pendant waits; onRoleLevelChanged adds it with the first level gained on the
    // right way.
    if (mgrChallengeGame::roleLevel > 0) addGuaJian();
}

void GamePlayerChallenge::lateUpdate() {
    // While the run is paused or ended, or the hero is dead, the camera keeps its height,
    // including the two seconds of a revive.
    if (!canRuning()) return;
    if (engine::Camera* cam = mainCamera.get()) followCameraHeight(object(), cam->object());
}
