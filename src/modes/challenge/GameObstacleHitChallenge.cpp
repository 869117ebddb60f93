/*
 * Takes one enemy of the road from spawn to reward. At the start it settles hit points, model,
 * base pieces and coin price, then waits for trigger contacts. These are sorted by layer: what
 * hurts the enemy goes through doHurt, while area boxes are only reported over the event bus.
 * doHurt lowers the hit points and hands over to die below 1, which pays the hero, announces the
 * death and then either wins the stage or rolls a drop. Models and effects arrive through
 * callbacks, which find the enemy again through weak references.
 */
#include "modes/challenge/GameObstacleHitChallenge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/services/VibrationSetting.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/ChallengeHurtBoxes.h"
#include "modes/challenge/ChallengeStage.h"
#include "modes/challenge/ChallengeWeapons.h"
#include "modes/challenge/GameBulletChallenge.h"
#include "modes/challenge/GameDropEquipChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/GameFeijian.h"
#include "modes/shared/HurtNumber.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"
#include "modes/shared/RunUtil.h"
#include "modes/shared/ScenePool.h"

using engine::SceneObject;

namespace {

// The equipped piece of a slot and its row, or null.
const db::challenge_equip_db* equippedRow(int slot) {
    const EquipLevel* piece = mgrEquip::getEquippedByTypeId(slot);
    return piece ? db::get_challenge_equip_db(piece->equipId) : nullptr;
}

// An id outside the table is pulled to its nearest end: with 8 rows, 0 reads row 1 and 12 reads
// row 8. The inner max keeps the upper bound at 1 for an empty table, as std::clamp needs a low
// bound not above the high one.
const db::challenge_hit_item_db* modelRow(int topItemId) {
    auto* map = db::get_challenge_hit_item_db_map();
    int rows = map ? static_cast<int>(map->size()) : 0;
    return db::get_challenge_hit_item_db(std::clamp(topItemId, 1, std::max(rows, 1)));
}

}  // namespace

std::vector<std::string> GameObstacleHitChallenge::figureTemplates() {
    std::vector<std::string> out;
    auto* map = db::get_challenge_hit_item_db_map();
    int rows = map ? static_cast<int>(map->size()) : 0;
    for (int id = 1; id <= rows; ++id)
        if (const auto* row = modelRow(id);
            row && !row->prefab.empty() && std::find(out.begin(), out.end(), row->prefab) == out.end())
            out.push_back(row->prefab);
    return out;
}

void GameObstacleHitChallenge::start() {
    const auto* row = db::get_challenge_stage_db(ChallengeStage::currentId());
    // The bonus goes into initHp before hp_ and oriHp are taken from it, so a loop reset gives
    // back the raised value too.
    if (row) initHp += row->hitInitAddScore;
    hp_ = std::max(initHp, 0);
    oriHp = hp_;
    // A segment may bring the model in place already; on the wrong way it gives way to the demon's.
    SceneObject* top = topItem.get();
    if (mgrChallengeGame::bWrongWay)
        onWrongWay();
    else if (top && top->childCount() > 0)
        markLoaded();
    else
        loadModel(false);
    if (bedNum <= 0) bedNum = 1;
    // A stage's hit-point ratio lifts hp above initHp: the pile still stands at most six high.
    maxShownSegments = 6;
    // More base pieces are copies of the first, each turned a little further.
    if (!bedItems.empty() && bedItems[0].get()) {
        SceneObject* first = bedItems[0].get();
        // Counting starts at 2 because the first piece exists. With one piece and bedNum 3 the
        // copies are turned by -5 and -10 degrees from the first; the size test stops the loop
        // once there are enough.
        for (int k = 2; k <= bedNum && static_cast<int>(bedItems.size()) < bedNum; ++k) {
            SceneObject* copy = RunUtil::cloneObject(first, first->parent());
            if (!copy) break;
            copy->setLocalEulerAngles(first->localEulerAngles() + glm::vec3(0, -5.0f * (k - 1), 0));
            bedItems.emplace_back(copy);
        }
    }
    refreshItem();
    if (row && !row->hitDeadDropCoin.empty()) {
        int lo = row->hitDeadDropCoin[0];
        int hi = row->hitDeadDropCoin.size() > 1 ? row->hitDeadDropCoin[1] : lo;
        deadAddCoin =
            hi > lo ? static_cast<int>(engine::Engine::instance().random().rangeInt(lo, hi - 1)) : lo;
        if (row->bEasterEgg) {
            const auto* shown = db::get_challenge_stage_db(std::to_string(mgrChallengeGame::curShowStageId));
            float ratio = shown ? shown->hitDeadDropCoinRatioEasterEgg : 1.0f;
            // The scaled price is rounded down: 7 coins at a ratio of 0.5 pay 3.
            deadAddCoin = static_cast<int>(std::floor(ratio * static_cast<float>(deadAddCoin)));
        }
    }
    using Bus = KVEventDispatcher;
    Bus::RegisterEvent(BASE_MSG::MSG_WRONG_WAY_START_CHALLENGE, this,
                       [this](const std::any&) { onWrongWay(); });
    Bus::RegisterEvent(BASE_MSG::MSG_LOOP_STAGE_PROP_RESET, this, [this](const std::any&) { onLoopReset(); });
    Bus::RegisterEvent(MSG::GAME_OVER_CHALLENGE, this, [](const std::any&) {});
    if (SceneObject* hero = engine::Scene::instance().find("player"))
        playerRef = engine::WeakRef<GamePlayerChallenge>(hero->getComponent<GamePlayerChallenge>());
    playAnim("idle");
    refreshText();
}

// Effects still on show go back here under their recorded paths: the timers of showEffect do
// nothing once the enemy is gone, and the curse effects have no timer.
void GameObstacleHitChallenge::onDestroy() {
    KVEventDispatcher::RemoveEvent(this);
    for (auto& [path, eff] : cursedEffDict)
        if (SceneObject* o = eff.get()) EffectPool::putBack(0, path, o);
    cursedEffDict.clear();
    for (auto& [path, list] : effectDictList)
        for (auto& eff : list)
            if (SceneObject* o = eff.get()) EffectPool::putBack(0, path, o);
    effectDictList.clear();
}

void GameObstacleHitChallenge::loadModel(bool wrongWay) {
    const auto* row = modelRow(topItemId);
    std::string path = row ? (wrongWay ? row->wrongWayPrefab : row->prefab) : std::string();
    int request = ++modelRequest_;
    engine::WeakRef<GameObstacleHitChallenge> self(this);
    auto placed = [self, request, wrongWay](SceneObject* model) {
        GameObstacleHitChallenge* me = self.get();
        // Each load takes a new number and only the latest may settle. If a right-way load is
        // number 1 and the wrong way starts number 2, model 1 is destroyed on arrival instead of
        // standing beside the demon.
        if (!me || request != me->modelRequest_) {
            if (model) model->destroyImmediate();
            return;
        }
        if (model && wrongWay) {
            glm::quat back = glm::quat(glm::radians(glm::vec3(0, 180, 0)));
            model->setRotation(back);
            if (SceneObject* plate = model->findDescendant("levelNameParent")) plate->setRotation(back);
        }
        // Runs for a null model as well, so an enemy without one is still culled and announced.
        me->markLoaded();
        if (model) me->playAnim("idle");
    };
    // No model to wait for: the enemy stands as it is.
    if (path.empty() || !topItem.get()) {
        placed(nullptr);
        return;
    }
    RunAssets::loadAndCreate(
        path, 0, this, [self]() { return self ? self->topItem.get() : nullptr; }, placed);
}

void GameObstacleHitChallenge::markLoaded() {
    posZ = object()->position().z;
    bLoaded = true;
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_OBSTACLEHIT_LOADED_CHALLENGE, this);
}

void GameObstacleHitChallenge::onWrongWay() {
    // The old model must leave the holder at once, as playAnim plays whatever is its first child.
    // Detaching before destroying also makes the count fall on each pass.
    if (SceneObject* top = topItem.get())
        while (top->childCount() > 0) {
            SceneObject* c = top->child(0);
            c->setParent(nullptr, false);
            c->destroyImmediate();
        }
    loadModel(true);
}

void GameObstacleHitChallenge::onLoopReset() {
    // Acts only on an enemy flagged to wait and clears the flag first, so a further reset does
    // nothing until it is set again. The position is read before the message goes out, so
    // listeners find the current posZ.
    if (!bWaitFullHp) return;
    bWaitFullHp = false;
    setHp(oriHp);
    posZ = object()->position().z;
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_OBSTACLEHIT_LOADED_CHALLENGE, this);
    refreshText();
}

void GameObstacleHitChallenge::testUpdate(bool bVisible) {
    // A dead enemy is left alone, otherwise culling could show it again after die has hidden it.
    if (hp() > 0 && bLoaded) object()->setActive(bVisible);
}

void GameObstacleHitChallenge::playAnim(const char* state) {
    SceneObject* top = topItem.get();
    if (top && top->childCount() > 0) RunUtil::playAnim(top->child(0), state);
}

void GameObstacleHitChallenge::onTriggerEnter(engine::Collider& other) {
    if (hp() == 0 || mgrChallengeGame::bPause) return;
    SceneObject* o = other.object();
    glm::vec3 p = object()->position();
    std::string layer = engine::Layers::layerToName(o->layer());
    using Bus = KVEventDispatcher;
    if (layer == "Player") {
        if (auto* hero = o->getComponent<GamePlayerChallenge>()) {
            int h = hp();
            // Strictly more is needed: a hero with 51 against 50 breaks through and keeps 1, while
            // 50 against 50 goes to doColliderObstacle.
            if (hero->hpNum > h) {
                int loss = h;
                const auto* cloth = equippedRow(3);
                // A slot 3 piece of type 5 scales what the hero pays, rounded down, except against
                // a big boss: a ratio of 0.5 against 25 costs 12. The enemy is still hurt by the
                // full 25.
                if (cloth && cloth->type == 5 && cloth->reduceHurtRatio > 0 && !bBigBoss)
                    loss = static_cast<int>(std::floor(cloth->reduceHurtRatio * static_cast<float>(h)));
                hero->addHpNum(-loss);
                doHurt(h, p, nullptr);
            } else {
                hero->doColliderObstacle(this);
            }
            VibrationSetting::vibrate("heavy");
        } else if (o->getComponent<GameFeijian>()) {
            doHurt(hp(), p, nullptr);
        } else if (o->getComponent<GamePropNodeTianLei>()) {
            // An area box does no damage on contact: the enemy is only passed on in an immediate
            // message, from which the hero keeps, for one, the list of enemies inside the revive
            // box.
            Bus::DispatchEventImm(GamePropNodeTianLei::MSG_ENTER, this);
        } else if (o->getComponent<GameReviveHurtBox>()) {
            Bus::DispatchEventImm(GameReviveHurtBox::MSG_ENTER, this);
        } else if (o->getComponent<GameFeiJianTriggerBox>()) {
            Bus::DispatchEventImm(GameFeiJianTriggerBox::MSG_ENTER, this);
        }
    } else if (layer == "Bullet") {
        auto* bullet = o->getComponent<GameBulletChallenge>();
        if (!bullet) return;
        // Taken before doColliderObstacle, so nothing that call does to the projectile can change
        // the damage dealt.
        int power = bullet->power;
        bool orb = bullet->bulletId == GameBulletChallenge::kOrbId;
        // Orbs fly through what they hit.
        if (!orb) bullet->doColliderObstacle();
        doHurt(power, p, bullet);
        if (orb && bullet->bYouMingZhuBombEff)
            GameBulletChallenge::orbBlast(this, object()->parent(), p, power);
        // Comes after doHurt, so the hit that curses is not scaled itself: at a ratio of 1.5, a
        // first hit of 10 takes 10 and the next takes 15.
        applyWeaponPiece(bullet, p);
    } else if (layer == "PropNode") {
        auto* node = o->getComponent<GamePropNodeChallenge>();
        if (!node) return;
        int hurt = node->getHurtNum();
        engine::WeakRef<GameObstacleHitChallenge> self(this);
        auto hit = [self, p](int h) {
            if (GameObstacleHitChallenge* me = self.get()) me->doHurt(h, p, nullptr);
        };
        // Kind 5 hits directly on contact; the other kinds leave the hit to dealByKind. Only kind
        // 1 can go on to ask for a pop shot, and not when the node carries bBaGuaJingPopShoot.
        if (node->propId == 5) {
            hit(hurt);
        } else if (PropHurtBox::dealByKind(node->propId, hurt, this, hit, node->propId == 4 ? o : nullptr) &&
                   node->propId == 1 && !node->bBaGuaJingPopShoot) {
            const auto* piece = equippedRow(2);
            if (piece && piece->type == 4 && piece->baGuaJingPopShootNum >= 1)
                Bus::DispatchEvent(BASE_MSG::MSG_BA_GUA_JING_POP_SHOOT_CHALLENGE, this);
        }
    }
}

void GameObstacleHitChallenge::onTriggerExit(engine::Collider& other) {
    SceneObject* o = other.object();
    if (engine::Layers::layerToName(o->layer()) != "Player") return;
    // Leaving is told also while paused or dead, so the hero's lists stay right.
    using Bus = KVEventDispatcher;
    if (o->getComponent<GamePropNodeTianLei>())
        Bus::DispatchEventImm(GamePropNodeTianLei::MSG_EXIT, this);
    else if (o->getComponent<GameReviveHurtBox>())
        Bus::DispatchEventImm(GameReviveHurtBox::MSG_EXIT, this);
    else if (o->getComponent<GameFeiJianTriggerBox>())
        Bus::DispatchEventImm(GameFeiJianTriggerBox::MSG_EXIT, this);
}

// A mark on the projectile keeps it from setting off another split or pop shot on this hit. The
// marks are cleared outside the inner tests, so a projectile that flies on can trigger the piece
// at a later hit.
void GameObstacleHitChallenge::applyWeaponPiece(GameBulletChallenge* bullet, const glm::vec3& p) {
    const auto* piece = equippedRow(2);
    if (!piece) return;
    if (piece->type == 1) {
        if (piece->bDivided && !bullet->bHuanFuDivideShoot)
            KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_DIVIDED_SHOOT_CHALLENGE, this);
        bullet->bHuanFuDivideShoot = false;
    } else if (piece->type == 3) {
        // bCursed keeps the curse to one per enemy: a second hit neither changes the ratio nor
        // stacks the effects.
        if (piece->followerHurtRatio > 0 && !bCursed) curse(piece->followerHurtRatio, p);
        if (piece->bFollowerPopShoot && !bullet->bLingDangPopShoot)
            KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_FOLLOWER_POP_SHOOT_CHALLENGE, this);
        bullet->bLingDangPopShoot = false;
    }
}

void GameObstacleHitChallenge::curse(float ratio, const glm::vec3& p) {
    bCursed = true;
    followerHurtRatio = ratio;
    engine::WeakRef<GameObstacleHitChallenge> self(this);
    auto attach = [this, self](const std::string& path, const glm::vec3& at) {
        EffectPool::place(
            path, this, [self]() { return self ? self->object() : nullptr; }, {at, false, true, 0},
            [self, path](SceneObject* eff) {
                if (GameObstacleHitChallenge* me = self.get())
                    me->cursedEffDict[path] = engine::WeakRef<SceneObject>(eff);
            });
    };
    attach(kCurseWord, p + glm::vec3(0, 4, 0));
    attach(kCurse, p);
}

void GameObstacleHitChallenge::doHurt(int hurtNum, const glm::vec3& p, GameBulletChallenge* bullet) {
    if (hp() < 1) return;
    // Rounded down: a ratio of 1.5 turns a hurt of 7 into 10. Until a curse sets it, the ratio is
    // 1.
    int damage = static_cast<int>(std::floor(followerHurtRatio * static_cast<float>(hurtNum)));
    setHp(hp() - damage);
    // The hit points have already fallen by now, so a hit inside the 0.1 s window loses its
    // feedback but not its damage.
    if (RunUtil::throttle(lastPlayHitParticleTime, 0.1f)) {
        playAnim("atk");
        // A hit without a projectile, or by one with id 0, borrows the look of the run's current
        // weapon.
        int weapon = bullet && bullet->bulletId != 0 ? bullet->bulletId : mgrChallengeGame::bulletId;
        if (const auto* row = ChallengeWeapons::levelRow(weapon); row && !row->hitEffPrefab.empty())
            showEffect(row->hitEffPrefab, p + glm::vec3(0, 1.5f, 0), 1, 0.5f);
        HurtNumber::show(object()->parent(), object()->position(), damage, this);
        if (bullet) {
            bullet->playDeadParticle();
            RunFeedback::playSound("10012");
        }
    }
    if (hp() < 1) {
        die(p);
        return;
    }
    playHitPulse();
}

// Called from doHurt alone, whose test for hp below 1 keeps a dead enemy from paying twice. The
// hero is paid first, then the death is announced, and only then comes the win or the drop.
void GameObstacleHitChallenge::die(const glm::vec3&) {
    playAnim("die");
    // Tween time: a paused run keeps the broken enemy on show.
    engine::WeakRef<SceneObject> self(object());
    auto seq = engine::Tweens::sequence();
    seq->setTarget(this);
    seq->appendInterval(0.1f);
    seq->appendCallback([self]() {
        if (SceneObject* o = self.get()) o->setActive(false);
    });
    glm::vec3 at = object()->position();
    // Without a hero only the coins and hit points are left out; role points, effects and messages
    // go on.
    if (GamePlayerChallenge* hero = playerRef.get()) {
        hero->addCoin(deadAddCoin, at);
        hero->addHpNum(mgrChallengeGame::recoverHp);
    }
    mgrChallengeGame::addRoleLevelPoint(deadLevelPoint, nullptr, false);
    showEffect(kDeadEffect, at - glm::vec3(0, 2, 0), 2, 1.3f);
    RunFeedback::playSound("10010");
    // Sent at once, so the hero's revive list has dropped this enemy before anything below runs.
    KVEventDispatcher::DispatchEventImm(MSG_OBSTACLE_ITEM_DEAD_CHALLENGE, this);
    if (bBigBoss) {
        showEffect(kBossDeadEffect, at + glm::vec3(0, 1, 0), 2, 1.3f);
        KVEventDispatcher::DispatchEvent(MSG::GAME_PASS_BIG_STAGE_CHALLENGE);
        return;
    }
    // 0 stands for no piece. Small bosses draw with 2 and the rest with 1, and a first small boss
    // swaps its draw for the fixed piece until that one has been picked up.
    int equipId = 0;
    bool firstPiece = false;
    if (bSmallBoss) {
        equipId = mgrChallengeGame::randomDropEquipId(2);
        // The saved flag is set when the piece is picked up, so a piece missed comes again.
        if (bFirstSmallBoss && !mgrEquip::getFirstSmallBossGotDrop()) {
            equipId = kFirstSmallBossEquip;
            firstPiece = true;
        }
    } else {
        equipId = mgrChallengeGame::randomDropEquipId(1);
    }
    if (equipId == 0) return;
    // The piece hangs under the enemy's parent, so hiding the enemy does not hide it. The
    // callbacks hold copies and a weak parent instead of the enemy.
    SceneObject* parent = object()->parent();
    engine::WeakRef<SceneObject> parentRef(parent);
    RunAssets::loadAndCreate(
        GameDropEquipChallenge::kPrefab, 0, this, [parentRef]() { return parentRef.get(); },
        [at, equipId, firstPiece](SceneObject* drop) {
            if (!drop) return;
            drop->setPosition(at);
            if (auto* d = drop->getComponent<GameDropEquipChallenge>()) {
                d->bFirstSmallBossPiece = firstPiece;
                d->setEquipItem(equipId);
            }
        });
}

void GameObstacleHitChallenge::showEffect(const std::string& path, const glm::vec3& pos, float scale,
                                          float seconds) {
    // Placed beside the enemy instead of under it, so a death effect of 1.3 s stays on show when
    // the enemy is hidden after 0.1 s.
    engine::WeakRef<GameObstacleHitChallenge> self(this);
    EffectPool::place(
        path, this, [self]() { return self ? self->object()->parent() : nullptr; }, {pos, false, true, scale},
        [self, path, seconds](SceneObject* eff) {
            GameObstacleHitChallenge* me = self.get();
            if (!me) return;
            me->effectDictList[path].emplace_back(eff);
            engine::WeakRef<SceneObject> ref(eff);
            Timer::callLater(
                seconds,
                [self, path, ref]() {
                    if (GameObstacleHitChallenge* m = self.get()) m->poolBack(path, ref.get());
                },
                me);
        });
}

// The record is erased before the effect goes back, so onDestroy cannot hand the same object to
// the pool a second time. Entries whose object is gone are swept out along the way.
void GameObstacleHitChallenge::poolBack(const std::string& path, SceneObject* eff) {
    auto it = effectDictList.find(path);
    if (it != effectDictList.end()) {
        auto& list = it->second;
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [eff](const engine::WeakRef<SceneObject>& r) { return !r || r.get() == eff; }),
            list.end());
    }
    if (eff) EffectPool::putBack(0, path, eff);
}
